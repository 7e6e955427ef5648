#pragma once

// Fixed values of the program shared by several parts of it.

// Shown in the main window's version label.
inline constexpr char VersionText[] = "V2.0.3";
// Shown in the main window's copyright label.
inline constexpr char CopyrightText[] = "Copyright © 2022-2026 VRO";
// The application title (task bar, settings organisation and application name).
inline constexpr char ApplicationTitle[] = "VRO";
// The access marker file, looked for in the current directory at start.
inline constexpr char MarkerFileName[] = "ftwr";
