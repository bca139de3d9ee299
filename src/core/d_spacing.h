// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The d-spacing of a time of flight, for the spectrum plot's second axis. A neutron of
// wavelength lambda = h t / (m_n L) is reflected at 2 theta by planes of spacing
// d = lambda / (2 sin theta), so d [Angstrom] = t [microseconds] / (505.556 L [m] sin theta):
// linear in the time of flight, with the flight path L from the source to the detector and the
// detector's scattering angle 2 theta.

namespace vdx {

// Microseconds of flight per metre and Angstrom of wavelength: h / m_n in those units.
inline constexpr double MicrosecondsPerMetreAngstrom = 505.556;

struct DiffractionGeometry {
    double flightPath = 0;  // metres
    double twoTheta = 0;    // degrees
};

// Why `geometry` gives no d-spacing ("The flight path must be a length above 0 m." or "The
// scattering angle 2θ must lie above 0° and at most 180°."); empty when it does.
std::string GeometryError(const DiffractionGeometry& geometry);

// The d-spacing in Angstrom at `timeOfFlight` microseconds, and the time of flight of `d`;
// `geometry` must be one without an error.
double DSpacingOf(double timeOfFlight, const DiffractionGeometry& geometry);
double TimeOfFlightOf(double d, const DiffractionGeometry& geometry);

// The d values of a list typed as "2.03 1.43 1.17" (blanks or ";" between them, "." or "," as
// decimal separator), each above 0 Angstrom; an empty list for an empty text.
struct DValueList {
    std::vector<double> values;
    std::string error;  // what is wrong with the text; then there are no values
};
DValueList ParseDValues(std::string_view text);

}  // namespace vdx
