// How well one colour reads on another, by WCAG 2's rule.
#pragma once

#include <QColor>

// WCAG 2's contrast ratio of two colours, from 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The colour mixed with white or with black, whichever way reads better on the ground, just
// enough to reach the contrast asked for; the colour itself where it already does.
QColor ReadableColor(const QColor& color, const QColor& ground, double contrast);
