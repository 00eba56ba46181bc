#pragma once
// Pictures of a symbol: the scaling rule, BMP, PNG, SVG and terminal text, a logo in the middle. Every function is
// reentrant: nothing is shared between calls or threads (the PNG writer keeps a compressor per
// thread, which a call reuses only when no other call of its thread is using it).
#include "pixmond/render/bmp.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/logo.h"
#include "pixmond/render/options.h"
#include "pixmond/render/picture_file.h"
#include "pixmond/render/png.h"
#include "pixmond/render/svg.h"
#include "pixmond/render/terminal.h"
