// The general settings record that the main frame holds and saves in the general setup file.
// Its readers are handed it (or a snapshot holding it) by their callers; fields are added as the
// parts that read them are built.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel {

enum Market : std::uint16_t {
    MarketUsa = 0,
    MarketNewZealand = 1,
    MarketAustralia = 2,
    MarketThailand = 3,
    MarketSouthAmerica = 4,
    MarketHongKong = 5,
    MarketIndonesia = 6,
    MarketChina = 7,
    MarketIceland = 8,
    MarketPhilippines = 9,
    MarketTaiwan = 10,
    MarketSingapore = 11,
    MarketMalaysia = 12,
    MarketSouthAfrica = 13,
    MarketSweden = 14,
    MarketTurkey = 15,
    MarketNorway = 16,
    MarketBaltic = 17
};

// The 482-byte record that the general setup file stores raw (GeneralSetupRecord.cpp writes and reads
// it). Offsets from the start of the record, little-endian; fields marked * have places of our
// choosing, in the order the system lists its settings, in bytes no other field claims:
//
//   offset  width   field                                  offset  width   field
//   0       u16     default scale family                   302     u16     max. comms log size (KB)
//   2       u16     reserved (0)                           304     u16     desc. text line spacing (dots)
//   4       6 u16   label widths of ranges 1-6             306     u16     printer driver bypass
//   16      6 u32   From PLU of ranges 1-6                 310*    u8      Taiwan extended characters
//   40      6 u32   To PLU of ranges 1-6                   311*    u8      no automatic first RUX price record
//   64      u16     on-line comms                          312*    u8      departments and groups by text
//   66      u16     coupon support                         314*    u16     item-record extension
//   68      u16     setup password in use                  316*    u8      no markdown to family 3
//   70      u16     auto-load database                     317*    u8      family-2 conversion
//   72      u16     Data Save: display options on open     372     u16     PLU active/inactive
//   74      u16     Data Save file open mode               374     u8      POS/item code check for new PLU
//   76      u16     Data Save: overwrite existing records   375     u8      nutrition support
//   78*     9 bytes setup password (8 and a terminator)    376     u8      one-to-many nutrition
//   90      u16     report font size                       377     u8      comms status at start-up
//   92      u16     hide Data Save function                378     u16     60 mm label width (dots)
//   94      u16     left-justified fonts (font series)     380     u8      LumenXT price change message
//   96      u16     market                                 381*    u8      host-supported flag shown
//   98      6 bytes reserved (0)                           382*    u8      two description lines in search
//   104     u32     max. PLU No.                           383     u8      dec. pt. for unit/fixed price
//   108     78 bytes old key-type area (cleared on load)   384     u32     max. coupon No.
//   186     u8      POS code in search window              388     u8      Kauri Auckland host import
//   187     u8      Dept & Group in search window          389     u8      2-colour printing
//   192*    60 bytes display font                          390     u8      single store operation
//   252     u16     keep hourly production (days)          391     4 u8    message file mapping (P Q R S)
//   254     u16     keep operator production (days)        396     u8      no Dept & Group search, family 10+
//   256     u16     keep PLU production (days)             397     u8      dec. pt. for markdown percentage
//   258     u16     reserved (0)                           398*    u8      kana support
//   260     u32     max. Ex. Message No.                   399     u8      Kauri POS update file output
//   264     u16     automatic backup                       400     u8      keep production after loading
//   266     u16     default database format (1 ".mdb")     401     u8      Totara host import
//   268     u16     start day of week                      402     u8      Kauri South Island host import
//   270     u16     max. campaign No.                      403*    3 u8    extra messages 1-3 in length check
//   272     u16     max. store No.                         406*    u8      Orlan comms
//   274     u16     price-zone mode                        407*    u8      no automatic resend of unsent data
//   276     u16     local price zone                       408*    u8      skip duplicate IP address check
//   278     u16     multi-user access                      409*    u8      no tray number (RUX, PZ4, Tarn4)
//   280     u16     daisy-chained comms                    411     u8      option T: TR-5300 extra message 2
//   282     u16     campaign includes day of week          412*    u8      TR-5400 master-satellite mode
//   284     u16     keep rewrap production (days)          413     u8      Korean font
//   286     u16     keep next-day production (days)        414     u8      production option (meat cut test)
//   288     u16     USA market flag                        415*    u8      10-digit production price
//   290     6 u16   description lengths of ranges 1-6      416*    u8      production price divided by 100
//                                                          417*    u8      ping to check scales
//                                                          418*    u8      check connection before production
//                                                          420     62 bytes reserved (0)
//
// Bytes no field claims (88-89, 188-191, 308-309, 313, 318-371, 395, 410, 419) are kept as they were read.
struct CGeneralSetup {
    static constexpr std::size_t kRecordSize = 482;
    using Record = std::array<std::uint8_t, kRecordSize>;

    std::uint16_t m_defaultScaleFamily = 0;  // 0 to 12; a scale of family 65535 takes this one
    std::uint16_t m_market = MarketUsa;
    std::uint16_t m_seriesNumber = 0;        // "Left-justified fonts", also the font series of set 0
    std::uint16_t m_onlineComms = 1;         // on-line communication: queued sends and operator sends need it
    std::uint32_t m_maxPluNo = 999999;       // "Max. PLU No."
    std::uint8_t m_koreanFont = 0;           // "Use Korean font? (North America only)"
    std::uint16_t m_maxCommsLogSize = 0;     // of a link's comms log, in kilobytes
    // "Disable auto-resend of unsent data when scale off-line": a link that cannot be opened empties its
    // scales' send queues instead of keeping them for when the scale answers again.
    std::uint8_t m_discardUnsentOnOpenFailure = 0;
    // "Use ping to check scales (turn OFF where ping is not permitted)": a TCP link pings its scale first.
    std::uint8_t m_usePing = 1;
    // Daisy-chained comms: a link carries a list of scales (compare titles and department choices name
    // link and scale); when 0 each link carries one scale, named by the link.
    std::uint16_t m_daisyChainedComms = 0;
    std::uint8_t m_kauriAucklandHostImport = 0;
    std::uint8_t m_nutritionInUse = 0;
    // The message source (0 none, 5 to 13 another message column) sent in the files of coupons and
    // of extra messages 1 to 3, in that order; also the options P, Q, R and S of the derived flags.
    std::array<std::uint8_t, 4> m_messageFileMapping{};
    std::uint8_t m_taiwanExtendedChars = 0;  // Taiwan: lines with characters of the extended range are left out

    // Six label-size ranges: PLUs From..To (inclusive) print on labels of that width and description length.
    std::array<std::uint32_t, 6> m_labelFromPlu{1, 1, 1, 1, 1, 1};
    std::array<std::uint32_t, 6> m_labelToPlu{999999, 999999, 999999, 999999, 999999, 999999};
    std::array<std::uint16_t, 6> m_labelWidths{60, 60, 60, 60, 60, 60};
    std::array<std::uint16_t, 6> m_descLengths{100, 100, 100, 100, 100, 100};
    // "Default Description Text Width": the dots across a 60 mm label, by which every label width in mm
    // becomes the dots a description line holds (the label text editor, the records, the imports).
    std::uint16_t m_labelWidth60mmDots = 440;
    // "Description Text Line Spacing" (dots): what the font list gives as every font's line spacing (its
    // line limit) for the default families 6 and 8 to 12, where the length checks add it below each line.
    std::uint16_t m_lineSpacing = 0;
    std::uint16_t m_priceZoneMode = 0;        // bit 0 price zones disabled, bit 1 head-office mode
    std::uint16_t m_localPriceZone = 0;
    std::uint8_t m_markdownPercentDecimal = 0;  // "Different dec. pt. for markdown percentage?"
    std::uint8_t m_orlanComms = 0;            // the PLU table remembers changed PLUs for the outside maker's scales
    // "Show host-supported flag in PLU Edit screen?": PLU Edit shows a PLU's host flags (CtrlFlag bits 1
    // and 2), and a PLU with both set is host-controlled: the PLU editor does not change it.
    std::uint8_t m_hostSupportedShown = 0;
    std::uint8_t m_deptGroupByText = 0;       // departments and groups are named by their texts (tables 82, 83)
    std::uint8_t m_noAutoRuxPriceRecord = 0;  // a price change makes no first extra price record

    // What the PLU record builders read.
    std::uint16_t m_couponSupport = 0;
    std::uint16_t m_pluActiveInactive = 0;    // a PLU whose CtrlFlag bit 0 is set is not sent to scales
    std::uint32_t m_maxExMessageNo = 99;      // "Max. Ex. Message No."
    std::uint32_t m_maxCouponNo = 99;         // "Max. Coupon No."
    std::uint8_t m_singleStoreOperation = 0;  // "Single store operation?"
    std::uint8_t m_noTrayNumber = 0;          // no tray number to the comma-separated families
    std::uint8_t m_family2Conversion = 0;     // family-2 scales get their PLUs converted
    std::uint8_t m_noMarkdownFamily3 = 0;     // family-3 scales get no markdown
    // "TR-5300 supports Ex Msg #2 (Thailand)" (option T): in Thailand the text records carry the third
    // message slot, extra message 2.
    std::uint8_t m_market3ThirdMessage = 0;
    std::uint8_t m_lumenXtPriceChange = 0;    // "Use LumenXT price change message": short price records to family 6
    std::uint8_t m_posUpdateFileOutput = 0;   // each changed PLU is written to the POS update file

    // Data Save files and the file link.
    std::uint16_t m_overwriteExisting = 0;    // "Overwrite existing records?": take imported records of numbers held
    std::uint16_t m_itemRecordExtension = 0;  // item records: 0 the short form (66 bytes), 1 the long one (80 bytes)
    std::uint16_t m_maxStoreNo = 99;          // "Max. Store No."
    std::uint16_t m_maxCampaignNo = 100;      // "Max. Campaign No."

    // The rest of the record.
    std::uint16_t m_setupPasswordInUse = 0;
    std::array<std::uint8_t, 9> m_setupPassword{};  // at most 8 characters and a terminator
    std::uint16_t m_autoLoadDatabase = 1;
    std::uint16_t m_dataSaveShowOptions = 1;  // "Display options when opening file?"
    std::uint16_t m_dataSaveOpenMode = 2;     // 0 open only, 1 import into a new database, 2 into the current one
    std::uint16_t m_reportFontSize = 0;       // points
    std::uint16_t m_hideDataSave = 0;
    std::uint8_t m_posCodeInSearch = 0;
    std::uint8_t m_deptGroupInSearch = 0;
    std::array<std::uint8_t, 60> m_displayFont{};  // a logical font, kept as stored
    std::uint16_t m_keepHourlyDays = 5;
    std::uint16_t m_keepOperatorDays = 10;
    std::uint16_t m_keepPluDays = 28;
    std::uint16_t m_keepRewrapDays = 0;
    std::uint16_t m_keepNextDayDays = 0;
    std::uint16_t m_autoBackup = 1;
    std::uint16_t m_defaultDatabaseFormat = 1;  // 1 ".mdb", otherwise ".pld"
    std::uint16_t m_startDayOfWeek = 0;         // 1 Monday to 7 Sunday
    std::uint16_t m_multiUserAccess = 0;
    std::uint16_t m_campaignDayOfWeek = 0;      // campaigns include the day of the week
    std::uint16_t m_usaMarketFlag = 1;          // 1 exactly in market 0, set after each load
    std::uint16_t m_printerDriverBypass = 0;
    std::uint8_t m_posCheckNewPlu = 0;
    std::uint8_t m_oneToManyNutrition = 0;
    std::uint8_t m_commsStatusAtStartup = 0;
    std::uint8_t m_twoDescLinesInSearch = 0;
    std::uint8_t m_unitFixedPriceDecimal = 0;   // "Different dec. pt. for unit/fixed price"
    // "Scale supports 2-color printing" of the Options' RUX page: stored, shown and listed; no record
    // or exchange depends on it.
    std::uint8_t m_twoColourPrinting = 0;
    std::uint8_t m_noDeptGroupSearchFamily10 = 0;  // departments and groups from the scales (families 10 and above)
    // "Support Hiragana && Katakana (Taiwan)": stored only; no text of Varnel's changes by it.
    std::uint8_t m_kanaSupport = 0;
    std::uint8_t m_keepProductionAfterLoad = 0;    // "Do not delete production totals after loading"
    std::uint8_t m_totaraHostImport = 0;
    // "Support Kauri SI  host importing?": kept and shown in "Edit Host Interface Settings"; no import
    // reads it, the host imports following the Auckland and Totara switches.
    std::uint8_t m_kauriSouthIslandHostImport = 0;
    std::array<std::uint8_t, 3> m_extraMessagesInLengthCheck{};
    std::uint8_t m_skipDuplicateIpCheck = 0;
    std::uint8_t m_tr5400MasterSatellite = 0;
    std::uint8_t m_productionOption = 0;        // copied into derived flag 33 for family-9 sites
    std::uint8_t m_tenDigitProductionPrice = 0;
    std::uint8_t m_productionPriceDiv100 = 0;
    std::uint8_t m_checkConnectionBeforeProduction = 0;

    // The record bytes as last read (or zero): the bytes no field claims are written back from here.
    Record m_recordBytes{};

    // The 482-byte record of these settings: the bytes as read with every field put in its place and
    // the reserved parts zeroed.
    Record ToRecord() const;
    // Takes every field from the record and keeps its bytes.
    void FromRecord(const Record& record);
    // The record of an old general setup (versions 100 to 220; 236 or 370 bytes, the rest zero)
    // moved to the current places; nutrition support follows the market (on in markets 0 and 3).
    static Record ConvertOldRecord(std::span<const std::uint8_t> oldRecord);
    // The part of the record bytes that held the key types before they had an object of their own.
    static constexpr std::size_t kOldKeyTypeOffset = 108;
    static constexpr std::size_t kOldKeyTypeSize = 78;

    // After every load: the USA market flag; a coupon limit of 0 or above 99999999 becomes 99; a
    // description length of 0 becomes 100; a 60 mm label width of 0 becomes 440.
    void Normalise();

    // The label width of the last label-size range that holds the PLU; 60 when none does.
    std::uint16_t GetLabelWidth(std::uint32_t pluNumber) const;
    // The description length of the last label-size range that holds the PLU; 100 when none does.
    std::uint16_t GetDescLength(std::uint32_t pluNumber) const;
    // The USA market with the Korean font option on.
    bool IsKoreanFontMode() const { return m_market == MarketUsa && m_koreanFont != 0; }
    // The USA market's coupon numbering: "Max. Coupon No." 9999 there.
    bool UsesUsaCouponNumbers() const { return m_market == MarketUsa && m_maxCouponNo == 9999; }
    bool IsHeadOfficeMode() const { return (m_priceZoneMode & 3) == 2; }
    // The store's own price zone; 0 when price zones are disabled or in head-office mode.
    std::uint16_t GetLocalPriceZone() const { return (m_priceZoneMode & 3) == 0 ? m_localPriceZone : 0; }

    // Field by field: whether a snapshot of the settings still stands (SiteSettings.h).
    bool operator==(const CGeneralSetup&) const = default;
};

}  // namespace varnel
