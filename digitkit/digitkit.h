// The whole digit toolkit in one include: patterns and their files, load
// and save by extension, screen primitives, the window stack, the line
// editor, menu highlight and pattern panel, the file choosers and the
// pattern editor with its dialogs.
#pragma once

#include "digitkit/core/by_extension.h"
#include "digitkit/core/patterns.h"
#include "digitkit/file_choosers.h"
#include "digitkit/line_editor.h"
#include "digitkit/pattern_editor.h"
#include "digitkit/screen.h"
#include "digitkit/windows.h"
