// SPDX-License-Identifier: GPL-3.0-or-later
// The symbolic commands of PopupMenu1 over the engine's commands, and the
// expression data's editor: its colours and what it shows of a run.
#include <QLineEdit>
#include <QMenu>

#include "linsolve/ln_solv.h"
#include "symbolic/commands.h"
#include "ui/disp_cpbuf.h"
#include "ui/form_main.h"
#include "ui/run_view.h"
#include "ui/seq_editor.h"
#include "ui/seq_highlighter.h"
#include "ui/vinp_list.h"

namespace qv {

void TForm_Main::build_symbolic() {
    // 式 shows the expression data's popup, not the line edit's own menu.
    Edit_Seq->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit_Seq, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](QPoint pos) { PopupMenu1->popup(Edit_Seq->mapToGlobal(pos)); });

    new SeqHighlighter(*engine_, RichEdit_seq->document());
    new ExprBoxHighlighter(Edit_Seq);
    new ParamHighlighter(Memo_para->document());
    run_view_ = new RunView(*engine_, *run_, static_cast<SeqEditor*>(RichEdit_seq),
                            {RichEdit_seq, Memo_para, Edit_Seq}, StatusBar1, this);
    connect(this, &TForm_Main::run_ended, run_view_, &RunView::ended);
}

void TForm_Main::Pop1_FormingClick() {
    WindowVariables vars(this, dialogs_.exec);
    forming(*engine_, vars);
}

void TForm_Main::Pop1_lnsolvClick() {
    WindowVariables vars(this, dialogs_.exec);
    ln_solv(*engine_, vars);
}

void TForm_Main::Pop1_sqcpoyClick() {
    sq_copy(*engine_);
}

void TForm_Main::Pop1_cb_dispClick() {
    TDisp_CpBuf dialog(QString::fromStdString(cpbuf_dialog_text(*engine_)), this);
    dialogs_.exec(dialog);
    if (dialog.result() == QDialog::Accepted)
        cpbuf_dialog_ok(*engine_, dialog.text().toStdString());
}

void TForm_Main::Pop1_substClick() {
    WindowVariables vars(this, dialogs_.exec);
    subst(*engine_, vars);
}

}  // namespace qv
