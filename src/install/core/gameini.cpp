/*
 * Builds the settings text in memory by copying a fixed table of pieces character by character,
 * putting in the directory and the line ends on the way. It adds no separator after the directory,
 * so the caller has to supply one: "/g/" gives "GAMEFILE=/g/Maps\WRovik.gfl".
 */
#include "install/core/gameini.h"

std::string GameIniText(const std::string& directory) {
    // Each piece is written as it stands with "%s" replaced by the directory;
    // "\n" becomes CR LF as in a text file.
    static const char* const Pieces[] = {
        "[FILES]",
        "\nGAMEFILE=%sMaps\\WRovik.gfl",
        "\nLOGO=%sMaps\\Logo.pmp",
        "\nBMPLOGO=%sWRovik.bmp",
        "\nFONT=%sMaps\\8x8Thin.fon",
        "\nPALETTE=%sMaps\\WRovik.pal",
        "\nSHADEMAP=%sMaps\\Shade.pal",
        "\n",
        "\n[MAPS]",
        "\nDIRECTORY=%sMaps\\",
        "\nDEPTHSHIFT=22",
        "\n",
        "\n[TEXTURES]",
        "\nDIRECTORY=%sTextures\\",
        "\nDEFAULT=Default.img",
        "\n",
        "\n[SPRITES]",
        "\nDEFAULT=Default.spt",
        "\n",
        "\n[SCREEN]",
        "\nDETAIL=0",
        "\nRESOLUTION=0",
        "\nINTERLACE=OFF",
        "\n",
        "\n[CONTROLS]",
        "\nJOYSTICK=ON",
        "\n",
        "\n[JOYSTICK]",
        "\nPROGRESSIVE=1",
        "\nCENTERSIZE=200",
        "\nMAXPOS=8",
        "\nXDIR=1",
        "\nYDIR=1",
        "\nXFILTER=2",
        "\nYFILTER=2",
        "\nTFILTER=1",
        "\n",
    };
    std::string text;
    for (const char* piece : Pieces) {
        for (const char* p = piece; *p; ++p) {
            // Replaced by hand, not through a format call, so a "%" within the directory is copied
            // as it is. The extra step passes the "s".
            if (p[0] == '%' && p[1] == 's') {
                text += directory;
                ++p;
            } else if (*p == '\n') {
                // Pieces begin with their line end, so the lone "\n" at the end of the table
                // closes the last line.
                text += "\r\n";
            } else {
                text += *p;
            }
        }
    }
    return text;
}
