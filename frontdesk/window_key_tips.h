#pragma once
// The helper lives in core's window layer, where the maintenance windows reach it too.
#include "core/window_key_tips.h"
