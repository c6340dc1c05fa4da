#pragma once
#include <QMetaType>

// Header of an energy-shift map file: the geometry of the frames the map was made from and
// the edge energy and crystal spacing its angles refer to. A plain value type.
struct EMPHeader {
    bool valid = false; // the header was complete
    int xOffset = 0;    // detector offset of the frames [pixels]
    int yOffset = 0;
    int width = 0; // image size [pixels]
    int height = 0;
    int binHalfWidth = 0; // block half sizes
    int binHalfHeight = 0;
    int areaX0 = 0; // area corners
    int areaX1 = 0;
    int areaY0 = 0;
    int areaY1 = 0;
    double stdEdgeEnergy = 0; // E0 [eV]
    double spacing = 0;       // crystal lattice spacing d [Å] (the file's label says nm)
};
Q_DECLARE_METATYPE(EMPHeader)
