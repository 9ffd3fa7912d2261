#ifndef VIEW3D_PREVIEW_FIGURE_H
#define VIEW3D_PREVIEW_FIGURE_H

// The preview figure of the 3D dialogs: the surface's bounding box drawn as a solid box,
// its three visible faces filled sample by sample with the light, fog, shine and colour
// scheme of the working copy, in a style that imitates the drawing mode (filled, a grid
// of lines about 6 pixels apart, or dots about 2.2 pixels apart), seen from the working
// copy's viewer and turned by the rotation under test.
//
// The 3D customization dialog shows it beside its tabs with the main view's angle; the
// rotation dialog animates it in its "Demo Figure" box with the figure's own angle. A face
// is flat, so its light level is computed once per face; per sample only the fog and the
// projection are evaluated.

#include "platform/surface.h"
#include "view3d/projection.h"
#include "view3d/rotation.h"
#include "view3d/three_d_settings.h"

namespace view3d {

// What the figure takes from the main view when a dialog prepares it.
struct PreviewSource {
    ViewGeometry geometry;  // the box and the main view's direction values
    Rotation rotation;      // the main view's rotation (state, static matrix, centre)
    double angle = 0;       // the main view's animation angle
    double fog_depth = 1;   // the main view's fog depth
};
// The main view as it stands (user-interface thread).
PreviewSource main_preview_source();

struct PreviewFigure {
    ThreeDWorkingCopy* working = &g_three_d_working;  // the settings the figure shows

    int area_width = 0, area_height = 0;
    int margin = 4;
    Surface bitmap;

    PreviewSource source;
    // The direction values: sin_d, cos_d and sqrt(1 - sin_d^2) of the main view, (0, 1, 1)
    // while the main view is unrotated.
    double sin_d = 0, cos_d = 1, cos_from_sin = 1;
    double u_off = 0, v_off = 0, width = 1, height = 1;
    double scale = 1, offset_x = 0, offset_y = 0;

    // The figure's rotation: the working copy's direction 'P', 'X', 'x', 'Y', 'y', 'Z' or
    // 'z', the angle in degrees with its sine and cosine, and the static matrix for 'P'.
    char state = 'z';
    double angle = 0, sa = 0, ca = 1;
    double matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // The light of the drawing under way.
    double light[3] = {-1, -1, 0};
    double length_squared = 2, inverse_length = 0.7071067811865476;
    double fog_plane = 0;
    double face_level = kLevelUnknown;  // of the face being drawn

    static constexpr double kLevelUnknown = -1e100;
};
extern PreviewFigure g_preview_figure;

// The figure's bitmap at the area size, made again when the size changed.
void preview_bitmap(PreviewFigure& figure, int width, int height);
// Fits the figure to its area for the source's box and the working copy's viewer; the
// figure's rotation state becomes the working copy's rotation direction.
void preview_setup(PreviewFigure& figure, const PreviewSource& source);
// The figure's static matrix for the angles about z, x and y (degrees).
void preview_set_matrix(PreviewFigure& figure, double az, double ax, double ay);
// Draws the figure into its bitmap: from_main 'n' takes the main view's angle (0 while it
// is unrotated), 'y' keeps the figure's own angle. The light vector's x and y are made
// non-positive and stored back into the working copy.
void preview_render(PreviewFigure& figure, char from_main);

// The figure's projection of a point (rotated by the figure's rotation), in pixels.
struct PreviewPixel {
    int x, y;
};
PreviewPixel preview_project(const PreviewFigure& figure, double x, double y, double z);
// The figure's rotation of a point.
Point3 preview_rotate(const PreviewFigure& figure, double x, double y, double z);
// The colour of the sample P of the face being drawn, with its neighbours P1 and P2 (the
// face's light level is computed at its first sample).
Colour preview_color(PreviewFigure& figure, const Point3& p, const Point3& p1, const Point3& p2);

// The three visible faces, in the order they are drawn: an axis letter and whether the
// face lies at the high end of that axis.
struct PreviewFace {
    char axis;
    bool high;
};
void preview_faces(const PreviewFigure& figure, PreviewFace faces[3]);

}  // namespace view3d

#endif
