// Model colours as the window draws them: the colour of a loaded model where a ray first meets it.
#pragma once

// The colour (RGB, 0..1) the window shows where the ray from origin along dir (the model's own
// coordinates, metres) first meets the model of loaded entry e: a classic model's palette colour
// of the face side seen, a VRML model's material colour. False when the ray misses the model or
// the model has no shape that can be read (the built-in shapes).
bool modelColourOnRay(int entry, const double origin[3], const double dir[3], double rgb[3]);
