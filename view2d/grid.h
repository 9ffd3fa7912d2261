#ifndef VIEW2D_GRID_H
#define VIEW2D_GRID_H

// The grid step candidates: for each axis and base (1 or pi) the nice steps, ascending,
// that give a grid spacing between 60 and 199 pixels at the current zoom (200 down to 61
// for the 3D box). The first entry of a list is the automatic step; the Grid Properties
// dialog offers the others. One object for the whole process, refilled by
// GraphView::choose_automatic_steps (2D lists) and choose_automatic_steps_3d (3D lists).

#include <vector>

enum class GridAxis : int { x2d = 0, y2d = 1, x3d = 2, y3d = 3, z3d = 4 };

struct StepCandidates {
    // Indexed by 2 * axis + (pi base ? 1 : 0); ten lists.
    std::vector<double> lists[10];

    std::vector<double>& list(GridAxis axis, bool pi_base) {
        return lists[2 * static_cast<int>(axis) + (pi_base ? 1 : 0)];
    }
    const std::vector<double>& list(GridAxis axis, bool pi_base) const {
        return lists[2 * static_cast<int>(axis) + (pi_base ? 1 : 0)];
    }
    void clear() {
        for (std::vector<double>& l : lists) l.clear();
    }
};
extern StepCandidates g_step_candidates;

// The axis of a compute_step_candidates letter: 'X', 'Y' (2D), 'x', 'y', 'z' (3D).
GridAxis grid_axis_of(char axis);

// The nice step nearest to the world distance o: 1, 2, 5 or 10 times a power of ten times
// the base (the rule of the candidate lists).
double nice_step(double o, double base);

#endif
