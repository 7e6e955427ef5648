#pragma once

#include <QPixmap>
#include <QSize>

// The pictures of the main window and the About dialog, drawn by the program itself.

enum class Picture {
    Read,      // a monitor handing its records to a list
    Restart,   // a circular arrow
    Open,      // a chart on a sheet
    Configure, // a gear wheel
    About,     // a light bulb
    Logo,      // the program's logo: the four elements around "VRO"
    MakerLogo, // the maker's logo
    Earth,     // the four elements, as their classical triangles
    Water,
    Air,
    Fire,
    FlagEn,    // United Kingdom
    FlagFr,    // France
};

// The picture drawn at `size` device-independent pixels (flags fill the whole size).
QPixmap DrawPicture(Picture picture, const QSize &size);
