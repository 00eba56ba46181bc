#pragma once
// Pictures of a symbol: the scaling rule, BMP, PNG, SVG and terminal text. Every function is
// reentrant: nothing is shared between calls.
#include "pixmond/render/bmp.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/options.h"
#include "pixmond/render/png.h"
#include "pixmond/render/svg.h"
#include "pixmond/render/terminal.h"
