/*
 * Holds a complete scene as JSON text inside the program, so showing it depends on no scene file.
 * The objects are a flat list of camera, lights, shapes and sparks, each with a transform and
 * typed components, followed by a canvas whose children form the HUD. Objects point at one another
 * by id: the button's onClick refers to "sparks" and calls Emit on its ParticleSystem with 60, so
 * renaming that id means changing the reference too.
 */
#include "app/PreviewScene.h"

namespace app {

// The raw string runs up to the closing parenthesis followed by json and a quote, so that sequence
// must not occur inside, and a C++ comment put in would become scene text. Positions on the canvas
// depend on each other: the title starts 24 below the top and is 70 high, ending at 94, just above
// the note at 96. The fill stretches over its 420 by 26 parent less 6 each way, 414 by 20, and
// 0.65 of that width is about 269. At 30 sparks a second living 1.2 s, some 36 are alive at once
// before the button adds 60.
const char* const kPreviewScene = R"json({"objects": [
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera",
   "transform": {"position": [0, 2.4, -7.5], "rotation": [12, 0, 0]},
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 300, "clearFlags": "Skybox"}}]},
  {"id": "sun", "name": "Sun", "transform": {"rotation": [45, -35, 0]},
   "components": [{"type": "Light", "fields": {"type": "Directional", "color": [1, 0.95, 0.85], "intensity": 1.0}}]},
  {"id": "lamp", "name": "Lamp", "transform": {"position": [1.6, 1.2, -0.8]},
   "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.55, 0.2], "intensity": 2.5, "range": 5}}]},
  {"id": "ground", "name": "Ground", "transform": {"scale": [4, 1, 4]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Plane", "material": {"color": [0.42, 0.46, 0.38]}}}]},
  {"id": "crate", "name": "Crate", "transform": {"position": [-2.2, 0.6, 0.6], "rotation": [0, 25, 0], "scale": [1.2, 1.2, 1.2]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"color": [0.75, 0.22, 0.18]}}}]},
  {"id": "orb", "name": "Orb", "transform": {"position": [0, 1.1, 1.2], "scale": [1.4, 1.4, 1.4]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "material": {"color": [0.2, 0.45, 0.9], "emissionColor": [0.05, 0.12, 0.3]}}}]},
  {"id": "pillar", "name": "Pillar", "transform": {"position": [2.4, 1, 1.4]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Capsule", "material": {"color": [0.95, 0.8, 0.25]}}}]},
  {"id": "drum", "name": "Drum", "transform": {"position": [4.2, 0.6, 4], "scale": [1, 0.6, 1]},
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "material": {"color": [0.3, 0.6, 0.35]}}}]},
  {"id": "sparks", "name": "Sparks", "transform": {"position": [0, 2.1, 1.2]},
   "components": [{"type": "ParticleSystem", "fields": {"startLifetime": 1.2, "startSpeed": 1.5, "startSize": 0.18, "emissionRate": 30,
                   "shapeRadius": 0.3, "gravityModifier": 0.3, "startColor": [1, 0.7, 0.25, 0.9]}}]},
  {"id": "canvas", "name": "Canvas",
   "components": [{"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}}],
   "children": [
     {"id": "title", "name": "Title", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -24], "sizeDelta": [-48, 70]}},
        {"type": "Text", "fields": {"text": "STRIKEPOINT", "fontSize": 56, "alignment": "UpperCenter", "color": [1, 1, 1]}}]},
     {"id": "note", "name": "Note", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -96], "sizeDelta": [-48, 40]}},
        {"type": "Text", "fields": {"text": "No scene could be opened (the log in the data folder says why): this is the renderer's preview.", "fontSize": 22, "alignment": "UpperCenter", "color": [0.9, 0.93, 1]}}]},
     {"id": "reticle", "name": "Reticle", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [36, 36]}},
        {"type": "Image", "fields": {"sprite": "Reticle", "raycastTarget": false, "color": [1, 1, 1, 0.85]}}]},
     {"id": "bar", "name": "FillBar", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [420, 26]}},
        {"type": "Image", "fields": {"color": [0.08, 0.08, 0.1, 0.75]}}],
      "children": [
        {"id": "fill", "name": "Fill", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-6, -6]}},
           {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.65, "color": [1, 0.62, 0.12]}}]},
        {"id": "caption", "name": "Caption", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 0], "anchoredPosition": [0, 6], "sizeDelta": [0, 30]}},
           {"type": "Text", "fields": {"text": "Capturing Flag", "fontSize": 22, "alignment": "LowerCenter", "color": [1, 1, 1]}}]}]},
     {"id": "ring", "name": "Loading", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-70, 70], "sizeDelta": [72, 72]}},
        {"type": "Image", "fields": {"sprite": "Ring", "type": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.75, "color": [0.35, 0.85, 1]}},
        {"type": "Animation", "fields": {"clips": [{"name": "Spin", "length": 1.5, "loop": true}], "clip": "Spin"}}]},
     {"id": "button", "name": "Sparks Button", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [32, 32], "sizeDelta": [200, 56]}},
        {"type": "Image", "fields": {"sprite": "UISprite", "color": [0.16, 0.2, 0.28, 0.9]}},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "sparks"}, "component": "ParticleSystem", "method": "Emit", "argument": 60}]}}],
      "children": [
        {"id": "label", "name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "Text", "fields": {"text": "MORE SPARKS", "fontSize": 22, "alignment": "MiddleCenter", "color": [1, 1, 1], "raycastTarget": false}}]}]}]}
]})json";

}  // namespace app
