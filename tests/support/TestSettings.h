#pragma once

#include <QString>

// The folder of the program's settings store while the GUI tests run: the user's own store is
// never read nor written. A test that points the store elsewhere points it back here.
QString TestSettingsFolder();
