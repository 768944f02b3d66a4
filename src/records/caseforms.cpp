/*
 * Builds and fills the six case rows of a word card and switches their three panels together. Each
 * row fixes its case and number when constructed, so Fill only passes the gender and the noun
 * form. Filling and showing are independent: Fill leaves the visibility alone, and
 * DisplayKasusPanels leaves the rows alone.
 */
#include "caseforms.h"

namespace gv {

namespace {

InteractionGroup* HiddenPanel(QObject* parent)
{
    auto* panel = new InteractionGroup(parent);
    panel->SetActive(false);
    return panel;
}

} // namespace

// --- CaseRow ---

CaseRow::CaseRow(QObject* parent, int casus, bool plural)
    : GameObject(parent)
    , article_(new ArticleConfigCasus(static_cast<Casus>(casus), plural, this))
    , text_(new TextElement(this))
{
}

void CaseRow::Setup(int genus, const QString& form)
{
    article_->SetupArticle(genus);
    text_->SetText(form.isEmpty() ? QStringLiteral("-") : form);
}

// --- CaseForms ---

CaseForms::CaseForms(QObject* parent, std::function<void()> relayout)
    : GameObject(parent)
    , relayout_(std::move(relayout))
    , kasusButton_(new ButtonElement(this))
    , kasusButtonText_(new TextElement(kasusButton_))
    , akkusativPanel_(HiddenPanel(this))
    , dativPanel_(HiddenPanel(this))
    , genitivPanel_(HiddenPanel(this))
{
    // The order is a contract: Fill and the named accessors in the header use these indexes. For
    // genus 0 the rows read den, die, dem, den, des, der.
    rows_[0] = new CaseRow(akkusativPanel_, static_cast<int>(Casus::akkusativ), false);
    rows_[1] = new CaseRow(akkusativPanel_, static_cast<int>(Casus::akkusativ), true);
    rows_[2] = new CaseRow(dativPanel_, static_cast<int>(Casus::dativ), false);
    rows_[3] = new CaseRow(dativPanel_, static_cast<int>(Casus::dativ), true);
    rows_[4] = new CaseRow(genitivPanel_, static_cast<int>(Casus::genitiv), false);
    rows_[5] = new CaseRow(genitivPanel_, static_cast<int>(Casus::genitiv), true);
    SetLabel(kasusShowLabel);
}

void CaseForms::Fill(const Word& w)
{
    rows_[0]->Setup(w.genus, w.akkusativSingular);
    rows_[1]->Setup(w.genus, w.akkusativPlural);
    rows_[2]->Setup(w.genus, w.dativSingular);
    rows_[3]->Setup(w.genus, w.dativPlural);
    rows_[4]->Setup(w.genus, w.genitivSingular);
    rows_[5]->Setup(w.genus, w.genitivPlural);
}

void CaseForms::SetLabel(const QString& label)
{
    kasusButtonText_->SetText(label);
    kasusButton_->SetLabel(label);
}

// Flag and label are updated before relayout_ runs, so the callback already sees the new state. A
// repeated call with the same value still runs the layout but emits no signal.
void CaseForms::DisplayKasusPanels(bool visibility)
{
    akkusativPanel_->SetActive(visibility);
    dativPanel_->SetActive(visibility);
    genitivPanel_->SetActive(visibility);
    const bool changed = kasusPanelsVisible_ != visibility;
    kasusPanelsVisible_ = visibility;
    SetLabel(visibility ? kasusHideLabel : kasusShowLabel);
    // The callback is optional, and calling an empty std::function would throw.
    if (relayout_)
        relayout_();
    if (changed)
        emit kasusPanelsVisibleChanged();
}

} // namespace gv
