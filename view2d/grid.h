#ifndef VIEW2D_GRID_H
#define VIEW2D_GRID_H

// The grid step candidates: for each axis and base (1 or pi) the nice steps, ascending,
// that give a grid spacing between 60 and 199 pixels at the current zoom (200 down to 61
// for the 3D box). The first entry of a list is the automatic step; the Grid Properties
// dialog offers the others. One object for the whole process, refilled by
// GraphView::choose_automatic_steps (2D lists) and choose_automatic_steps_3d (3D lists).

#include <string>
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

// The Grid Properties dialog's lists: the candidates of an axis of the 2D views (x2d,
// y2d) or of the 3D box (x3d, y3d, z3d) in the base its PI box chooses.
//
// An entry as the list shows it: "%g" of its value, in pi units "pi*%g" of the value over pi.
std::string step_choice_text(double value, bool pi_base);
// The entry shown selected for the axis's current step: the first entry whose value equals
// it, else the first entry; -1 for an empty list.
int step_choice_index(const std::vector<double>& list, double step);

// The axis of a compute_step_candidates letter: 'X', 'Y' (2D), 'x', 'y', 'z' (3D).
GridAxis grid_axis_of(char axis);

// The nice step nearest to the world distance o: 1, 2, 5 or 10 times a power of ten times
// the base (the rule of the candidate lists).
double nice_step(double o, double base);

#endif
