// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>
#include <QString>

#include "core/protocol.h"

// The main window's protocol view: a read-only list over the run's protocol, one row per line
// in a fixed-pitch font, every row the same height so that the view never measures more than
// one. The Tab key passes it by; lines can be selected and copied with Ctrl+C or the context
// menu.

namespace vdx {

class ProtocolListModel;

class ProtocolView final : public QListView {
    Q_OBJECT

  public:
    explicit ProtocolView(const Protocol& protocol, QWidget* parent = nullptr);

    // Shows the protocol's lines as they are now and scrolls to its end, where a run puts
    // its error summary.
    void ShowProtocol();
    // The selected lines in protocol order, separated by line feeds.
    QString SelectedText() const;
    void CopySelection() const;

    ProtocolListModel& protocolModel() const { return *model_; }

    // Scrolls row into view as soon as it is laid out: the millions of lines of a run read in
    // the wrong byte order are laid out in batches after a change of the model.
    void ScrollOnceLaidOut(int row, ScrollHint hint);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static constexpr int LayoutBatchRows = 250000;
    void ScrollWhenLaidOut(int row, ScrollHint hint, unsigned request);

    ProtocolListModel* model_;
    unsigned scrollRequest_ = 0;  // only the latest scroll request is carried out
};

}  // namespace vdx
