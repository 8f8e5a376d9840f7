#pragma once

#include <QString>

// The clipboard's text; empty when it holds none.
QString ReadClipboardText();
