// "Field Setup" (template 321): one check box per PLU field 1000 to 1101, 102 switches, under a title
// message. The user editor shows every field (18011 "User Access PLU Field Selection"); a text export
// shows only the fields the site defines, keeps the PLU number ticked and offers "Clear All" (18010
// "PLU Text File Export Field Selection"). OK gives the edited switches back.
#pragma once

#include "db/site/LabProp.h"
#include "platform/Messages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

inline constexpr std::size_t kUserFieldCount = 102;  // PLU fields 1000 to 1101
inline constexpr MessageId kMsgUserFieldSelection = 18011;
inline constexpr MessageId kMsgExportFieldSelection = 18010;

// A user's PLU field switches as the sheet keeps them: exactly 102; an empty list is all on, a shorter
// one is lengthened with fields off, a longer one cut.
std::vector<std::uint16_t> NormaliseFieldFlags(const std::vector<std::uint16_t>& flags);

class FieldSelectionForm {
public:
    // Each box is labelled by the site's definition of its field, else by the field's caption.
    FieldSelectionForm(MessageId title, const std::vector<std::uint16_t>& flags, const CLabPropMap& pluFields);
    // A text export's choice: the defined fields from 1001 on, 1001 always ticked.
    static FieldSelectionForm ForTextExport(const std::vector<std::uint16_t>& flags, const CLabPropMap& pluFields);

    std::string GetTitle() const;
    std::size_t GetCount() const { return m_labels.size(); }
    const std::string& GetLabel(std::size_t index) const { return m_labels.at(index); }
    // The switches that get a box, in field order.
    const std::vector<std::size_t>& GetShown() const { return m_shown; }
    bool IsOn(std::size_t index) const { return m_flags.at(index) != 0; }
    // A fixed switch stays on whatever is set.
    bool IsFixed(std::size_t index) const { return m_fixed && *m_fixed == index; }
    void Set(std::size_t index, bool on) { m_flags.at(index) = on || IsFixed(index) ? 1 : 0; }
    const std::vector<std::uint16_t>& GetFlags() const { return m_flags; }
    bool OffersClearAll() const { return m_offersClearAll; }

private:
    MessageId m_title;
    std::vector<std::uint16_t> m_flags;
    std::vector<std::string> m_labels;
    std::vector<std::size_t> m_shown;
    std::optional<std::size_t> m_fixed;
    bool m_offersClearAll = false;
};

}  // namespace varnel
