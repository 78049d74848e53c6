// The list window of one kind of text definitions by name, each added or edited in its settings
// dialog (named), each change's event line (with the name) held in the changes until the general setup
// file keeps the list:
//
//   Add      a new definition with the defaults, shown again after an OK without a name (61318);
//            Cancel drops it
//   Edit     the selected definition; its new settings replace it
//   Delete   after the kind's question (Yes/No)
// The setup permission rule of the list dialogs holds, and Edit and Delete are off without a selected
// row (SettingsListForm.h).
#pragma once

#include "platform/UserPrompt.h"
#include "settings/SettingsListChanges.h"
#include "settings/SettingsListForm.h"
#include "settings/SettingsMessages.h"
#include "tools/DefinitionList.h"

#include <functional>
#include <memory>

namespace varnel {

// Shows a settings dialog over its form; true when it closed with an accepted OK.
template <class Settings>
class ISettingsDialogUi {
public:
    virtual bool RunSettings(Settings& form) = 0;

protected:
    ~ISettingsDialogUi() = default;
};

template <class Definition, class Settings>
class EditDefinitionsForm : public SettingsListForm {
public:
    struct Messages {
        MessageId deleteQuestion;
        MessageId logSubject;
        std::size_t rowWidth = 0;        // the rows' names padded with blanks to this width
        const char* detailPrefix = "";  // before the name in the event log's detail
    };

    // `makeSite` gives the settings dialog what it offers, each time it opens.
    EditDefinitionsForm(CDefinitionList<Definition>& definitions, SettingsListChanges& changes, const ISiteRules& rights,
                        std::function<typename Settings::Site()> makeSite, Messages messages)
        : SettingsListForm(Rule::SetupPermissions, rights), m_definitions(definitions), m_changes(changes),
          m_makeSite(std::move(makeSite)), m_messages(messages)
    {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < m_definitions.GetCount(); ++i) rows.push_back(RowText(m_definitions.GetAt(i)));
        const std::optional<std::size_t> first = rows.empty() ? std::nullopt : std::optional<std::size_t>(0);
        SetRows(std::move(rows), first);
    }
    void SetUi(ISettingsDialogUi<Settings>& ui) { m_ui = &ui; }

    void Add() override
    {
        if (!IsAddEnabled() || m_ui == nullptr) return;
        Settings settings(Definition(), true, m_makeSite());
        for (;;) {
            if (!m_ui->RunSettings(settings)) return;
            if (!settings.GetResult().m_name.empty()) break;
            ShowMessage(kMsgNameRequired);
        }
        m_definitions.Add(std::make_unique<Definition>(settings.GetResult()));
        AppendRow(RowText(settings.GetResult()));
        m_changes.Modified(m_messages.logSubject, m_messages.detailPrefix + settings.GetResult().m_name);
    }

private:
    std::string RowText(const Definition& definition) const
    {
        std::string text = definition.m_name;
        if (text.size() < m_messages.rowWidth) text.resize(m_messages.rowWidth, ' ');
        return text;
    }

    void EditRow(std::size_t row) override
    {
        if (m_ui == nullptr) return;
        Definition& definition = m_definitions.GetAt(row);
        Settings settings(definition, true, m_makeSite());
        if (!m_ui->RunSettings(settings)) return;
        definition.CopyFrom(settings.GetResult());
        SetRow(row, RowText(definition));
        m_changes.Modified(m_messages.logSubject, m_messages.detailPrefix + definition.m_name);
    }

    void DeleteRow(std::size_t row) override
    {
        if (ShowMessage(m_messages.deleteQuestion, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
            return;
        m_changes.Deleted(m_messages.logSubject, m_messages.detailPrefix + m_definitions.GetAt(row).m_name);
        m_definitions.RemoveAt(row);
        RemoveRow(row);
    }

    CDefinitionList<Definition>& m_definitions;
    SettingsListChanges& m_changes;
    std::function<typename Settings::Site()> m_makeSite;
    Messages m_messages;
    ISettingsDialogUi<Settings>* m_ui = nullptr;
};

}  // namespace varnel
