/*
 * Makes immutable snapshots of the site's settings, keeps a source's current snapshot, and pins
 * one per thread. MakeSiteSettings copies the setup, derives the text rules from that copy,
 * deep-copies the field definitions and copies the price-zone fields and scale mix.
 * SiteSettingsSource::Get rebuilds only when the flag, the setup or the definitions differ. A
 * scope swaps the thread's pin and restores the outer one when it closes.
 */
#include "db/site/SiteSettings.h"

#include "db/site/SiteRules.h"

namespace varnel {
namespace {

// The innermost open scope's snapshot on this thread; that scope's shared pointer keeps it alive.
thread_local const SiteSettings* t_pinned = nullptr;

CLabPropMap CopyOf(const CLabPropMap& map)
{
    CLabPropMap copy;
    for (const auto& [key, definition] : map)
        copy.emplace(key, definition ? std::make_unique<CLabProp>(*definition) : nullptr);
    return copy;
}

}  // namespace

SiteSettingsPtr MakeSiteSettings(const ISiteRules& site) { return MakeSiteSettings(site, site.GetGeneralSetup()); }

SiteSettingsPtr MakeSiteSettings(const ISiteRules& site, const CGeneralSetup& setup)
{
    auto settings = std::make_shared<SiteSettings>();
    settings->setup = setup;
    // Derived from the copied setup, so the second form's setup also decides the text rules.
    settings->text = TextRules::Of(settings->setup, site.GetSystemDoubleByteFlag());
    const FieldDefSet own(site);
    for (std::size_t index = 0; index < kFieldDefMapCount; ++index)
        settings->fieldDefs.at(index) = CopyOf(own.Map(static_cast<FieldDefMap>(index)));
    const std::span<const std::uint16_t> zoneFields = own.PriceZoneFields();
    settings->priceZoneFields.assign(zoneFields.begin(), zoneFields.end());
    settings->ruxScaleMix = own.RuxScaleMix();
    return settings;
}

SiteSettingsPtr SiteSettingsSource::Get(const ISiteRules& site) const
{
    const bool systemDoubleByte = site.GetSystemDoubleByteFlag();
    const std::lock_guard lock(m_lock);
    if (!m_current || m_systemDoubleByte != systemDoubleByte || m_current->setup != site.GetGeneralSetup() ||
        !SameDefinitions(m_current->Fields(), FieldDefSet(site))) {
        m_current = MakeSiteSettings(site);
        m_systemDoubleByte = systemDoubleByte;
    }
    return m_current;
}

SiteSettingsScope::SiteSettingsScope(SiteSettingsPtr settings) : m_settings(std::move(settings)), m_outer(t_pinned)
{
    // A null snapshot keeps the outer pin, and the destructor then writes back the same pointer.
    if (m_settings) t_pinned = m_settings.get();
}

SiteSettingsScope::~SiteSettingsScope() { t_pinned = m_outer; }

const SiteSettings* SiteSettingsScope::Pinned() { return t_pinned; }

const CGeneralSetup& PinnedSetupOr(const CGeneralSetup& own) { return t_pinned != nullptr ? t_pinned->setup : own; }

}  // namespace varnel
