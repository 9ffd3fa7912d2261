#ifndef TESTS_ANALYSIS_ANALYSIS_FIXTURE_H
#define TESTS_ANALYSIS_ANALYSIS_FIXTURE_H

// A formula store and curve data of the test's own, and the steps the 2D dialog takes
// before it starts a sampling run.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "formula/formula_store.h"

struct AnalysisFixture {
    std::unique_ptr<FormulaStore> store = std::make_unique<FormulaStore>();
    CurveData curves;

    // Validates and compiles the first function (or the second) as the 2D dialog does.
    void compile(const char* formula, bool second = false) {
        char text[kMaxTypedLength + 1];
        std::strcpy(text, formula);
        ValidationMode mode = second ? ValidationMode::second_function : ValidationMode::function;
        ASSERT_TRUE(store->validate(text, mode)) << formula << ": " << store->validation_message;
        store->compile(slot_of_mode(mode));
    }

    // Samples the first function over [x0, x1] with n samples; false when stopped.
    bool sample(const char* formula, double x0, double x1, int n) {
        compile(formula);
        g_second_function_flag = 0;
        curves.x_begin = x0;
        curves.x_end = x1;
        allocate_curve_arrays(curves, n);
        store->border_tolerance = 10;
        store->keep_interval = 10;
        store->stop = 0;
        return sample_curve(*store, curves, ProgressSink{});
    }

    const CurvePoint& point(int i) const { return curves.function[i]; }
    int count() const { return curves.function_count; }

    // Indices of the first-function points that carry `mark`.
    std::vector<int> marked(std::uint8_t mark) const {
        std::vector<int> found;
        for (int i = 0; i < count(); ++i)
            if (point(i).extremum == mark) found.push_back(i);
        return found;
    }
    std::vector<int> jumps() const {
        std::vector<int> found;
        for (int i = 0; i < count(); ++i)
            if (point(i).jump) found.push_back(i);
        return found;
    }
};

#endif
