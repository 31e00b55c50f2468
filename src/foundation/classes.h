// The explicit registration list of the foundation's persistent classes.
#pragma once

// Registers StreamableObject and the foundation's records (Palette, Rect, Font).
void RegisterFoundationClasses();
