"""Every prefab under prefabs/level, by file name."""
from levels import effects, enemies, pickups, player, vehicles, zones
from levels.hud import popup_prefab

PREFABS = {
    "Rifleman": lambda: enemies.prefab("Rifleman"),
    "Heavy": lambda: enemies.prefab("Heavy"),
    "KnifeRunner": lambda: enemies.prefab("KnifeRunner"),
    "Popup": popup_prefab,
    "MapIcon": effects.map_icon_prefab,
    "Explosion": effects.explosion_prefab,
    "Wreck": vehicles.wreck_prefab,
    "JeepWreck": lambda: vehicles.wreck_prefab("Jeep"),
    "Truck": lambda: vehicles.vehicle_prefab("Truck"),
    "Jeep": lambda: vehicles.vehicle_prefab("Jeep"),
    "FlagZone": zones.flag_zone_prefab,
    "DefendFlag": zones.defend_flag_prefab,
    "DisposeZone": zones.dispose_zone_prefab,
    "PlantZone": zones.plant_zone_prefab,
    "AmmoPickup": pickups.ammo_pickup_prefab,
    "WeaponPickup": pickups.weapon_pickup_prefab,
    "Player": player.player_prefab,
    "Tracer": effects.tracer_prefab,
    "BulletHole": effects.bullet_hole_prefab,
}
