#pragma once

#include <QString>

// Fixed values of the program shared by several parts of it.

// Shown in the main window's version label.
inline constexpr char VersionText[] = "V2.0.3";
// Shown in the main window's copyright label.
inline constexpr char CopyrightText[] = "Copyright © 2022-2026 VRO";
// The application title (task bar, settings organisation and application name).
inline constexpr char ApplicationTitle[] = "VRO";
// The access marker file, looked for in the current directory at start.
inline constexpr char MarkerFileName[] = "ftwr";

// The licence of the program (GPL-3.0-or-later: QCustomPlot, linked at run time, is under the
// GNU GPL version 3 or later), as one translated line.
QString LicenceLine();
// The answer to --version: the program's name and version, the copyright line, the licence and
// the absence of warranty, one item a line.
QString VersionNotice(const QString &program);
