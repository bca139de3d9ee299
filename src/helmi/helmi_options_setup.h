// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

#include "core/result.h"
#include "core/settings.h"
#include "core/setup_messages.h"
#include "helmi/helmi_parameters.h"
#include "helmi/helmi_settings.h"

// The set-up step of a HELMI conversion that every caller (the command line, the Python
// module) goes through once its values are checked: the set-up dialog's steps in its own
// order.

namespace vdx {

// The first of the options' vanadium choices by hand (an index into `vanadiumOf`) whose file
// index names none of the vanadium files; nothing when every one names a file.
std::optional<std::size_t> VanadiumChoiceWithoutFile(const HelmiOptions& options);

// Opens the dialog on the settings, reads the script (a script that cannot be read is
// refused), assigns the detectors and the vanadium files by hand, then applies as "Apply and
// close" does, with `makeProtocolFile` for the protocol file. Fails with the script reading's
// failure when the script could not be read; the settings are then as they were.
Result<void> ApplyHelmiOptions(CommonSettings& common, HelmiSettings& helmi,
                               const HelmiOptions& options, bool makeProtocolFile);

// What the user should learn of the vanadium choices before a run, on `notes`, after
// ApplyHelmiOptions made `common` and `helmi`: a vanadium file given that no letter's files
// are normalised to (the user gave it for a reason); normalisation on with no vanadium
// spectrum for any letter (the files would be written unnormalised with no error event, which
// the user would not expect of "YES"); a vanadium file that is not one spectrum's size, which
// the run refuses and then writes its letter's files unnormalised (as the set-up dialog tells
// it on choosing).
void SayVanadiumNotes(const SetupMessages& notes, const HelmiOptions& options,
                      const CommonSettings& common, const HelmiSettings& helmi);

}  // namespace vdx
