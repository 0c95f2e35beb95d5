"""Building blocks of scene and prefab files: objects, references, bound calls, prefab
instances, transforms, meshes, lights and colliders, as the scene loader reads them."""


def ref(id_, component=None, path=None):
    r = {"ref": id_}
    if path:
        r["path"] = path
    if component:
        r["component"] = component
    return r


def call(target, component, method, argument=None):
    c = {"target": ref(target), "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def obj(id_, name, components=None, children=None, active=True, layer=None, tag=None, transform=None):
    o = {"id": id_, "name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def instance(id_, prefab, name=None, position=None, rotation=None, overrides=None, active=True, children=None):
    o = {"id": id_, "prefab": prefab}
    if name:
        o["name"] = name
    if not active:
        o["active"] = False
    t = place(position, rotation)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def r3(v):
    return [round(float(x), 3) for x in v]


def place(position=None, rotation=None, scale=None):
    t = {}
    if position is not None and any(position):
        t["position"] = r3(position)
    if rotation is not None and any(rotation):
        t["rotation"] = r3(rotation)
    if scale is not None:
        t["scale"] = r3(scale)
    return t


def material(color, emission=None, texture=None, tiling=None, roughness=None):
    """A material: a colour (which tints the texture when there is one), an emission, and
    on a built-in shape the texture set textures/<texture>.png repeating every `tiling`
    metres of its surface."""
    m = {"color": [round(c, 3) for c in color]}
    if emission is not None:
        m["emissionColor"] = [round(c, 3) for c in emission]
    if texture is not None:
        m["name"] = texture
        if tiling is not None:
            m["tiling"] = tiling
    if roughness is not None:
        m["roughness"] = roughness
    return m


def mesh(shape, color, emission=None, shadows=True, texture=None, tiling=None, roughness=None):
    fields = {"mesh": shape, "material": material(color, emission, texture, tiling, roughness)}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def model(name, color=None, emission=None, shadows=True, attach_to=None):
    """Draws the model assets/models/<name>.glb; a colour tints it, an emission adds a glow."""
    fields = {"model": name}
    if color is not None or emission is not None:
        fields["material"] = material(color or [1, 1, 1, 1], emission)
    if not shadows:
        fields["castShadows"] = False
    if attach_to:
        fields["attachTo"] = attach_to
    return {"type": "ModelRenderer", "fields": fields}


def glow(color, strength=1.5):
    """An emission colour. The renderer draws a halo four times a mesh's size round one
    brighter than white (peak above 1): right for a bulb, blinding for a beam or a ring."""
    return [c * strength for c in color[:3]] + [1]


def visual(id_, name, shape, position, scale, color, emission=None, rotation=None, shadows=True):
    """A drawn shape with no collider."""
    return obj(id_, name, [mesh(shape, color, emission, shadows)], transform=place(position, rotation, scale))


def point_light(id_, name, position, color, intensity=1.5, range_=10):
    return obj(id_, name, [{"type": "Light", "fields": {"type": "Point", "color": color, "intensity": intensity,
                                                         "range": range_}}], transform=place(position))


def box_collider(size=None, center=None, trigger=False):
    fields = {}
    if trigger:
        fields["isTrigger"] = True
    if size is not None:
        fields["size"] = r3(size)
    if center is not None:
        fields["center"] = r3(center)
    return {"type": "BoxCollider", "fields": fields} if fields else {"type": "BoxCollider"}
