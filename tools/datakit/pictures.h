// Sizes of the pictures the panels draw.
#pragma once

namespace datakit {

// The weapon pictures fill the panel's weapon boxes.
inline constexpr int WeaponPictureWidth = 48;
inline constexpr int WeaponPictureHeight = 20;

}  // namespace datakit
