#pragma once
// UiVfxManager now lives in store/ui_vfx_manager.h; this name is kept while callers move to it.
#include "store/ui_vfx_manager.h"
