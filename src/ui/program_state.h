// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "core/run.h"
#include "helmi/helmi_assignments.h"
#include "instruments/conversion_settings.h"
#include "sum/sum_inputs.h"
#include "ui/data_file_reads.h"
#include "vork/vork_setup.h"

// What the desktop program keeps for as long as it runs. The application owns one record and
// hands it to every window by reference; the windows are built anew from it each time they
// open, so nothing of this lives in a window.

namespace vdx {

struct ProgramState {
    ConversionSettings settings;
    RunMemory runMemory;  // remembered folders, the data-file dialog's mode, the protocol
    // The monitor counts read with the VORK set-up dialog's button, pending for its Apply.
    // The sum tool reads its monitor files apart from them.
    VorkMonitorReading monitorReading;
    // The text of the most recently built VORK set-up dialog's vanadium selector, which
    // follows the user's pick even when the dialog is discarded. Before any dialog has been
    // built it is the caption of the settings' own choice.
    std::string vanadiumCaption;
    std::vector<std::string> summary;  // the parameter list as the main window shows it
    // The HELMI set-up dialog's working copy of the letter assignments. Its script flag and
    // file name carry over from one opening of the dialog to the next, even after a discard.
    HelmiAssignmentDraft helmiDraft;
    // The sum tool's files, tables, output folder and name, kept while the window is closed.
    SumInputs sumInputs;
    // The folders the views' file dialogs last used: of the last file chosen to look at, and
    // of the last picture or text saved.
    std::string viewFolder;
    std::string exportFolder;
    // The spectrum plot's d-spacing axis: whether it is shown, and the flight path (m), the
    // scattering angle 2 theta (degrees) and the d values of its markers as last typed.
    bool dSpacingAxis = false;
    std::string flightPath;
    std::string twoTheta;
    std::string dMarkers;
    // How the views and the sum window read the data files.
    DataFileReads reads;

    ProgramState() : vanadiumCaption(CaptionOf(settings.vork.vanadiumSpectrum)) {}
};

// Rebuilds the parameter summary from the settings.
void RebuildSummary(ProgramState& state);

}  // namespace vdx
