#pragma once

// On while the form pushes its values into the window, whose change handlers then write nothing.
inline bool updatingControls = false;
