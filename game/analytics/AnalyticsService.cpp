/*
 * Turns game happenings into analytics events. The callers' methods build a parameter list and
 * hand it to LogAnalytics, which adds the common metadata and sends the same list first to the
 * analytics backend, then to attribution. Ad revenue takes a path of its own, straight to
 * attribution. The backends are gathered in the outlets, which the constructor checks and
 * prepares, so they are ready before the first event.
 */
#include "game/analytics/AnalyticsService.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "engine/device/DeviceInfo.h"
#include "engine/services/Services.h"
#include "game/analytics/vocabulary/AnalyticsConstants.h"
#include "game/economy/transactions/IapProduct.h"

namespace qf {

namespace {

// Fixed labels for each revenue record; the amount goes out as it came, without conversion to this
// currency.
constexpr const char* kRevenueSource = "applovin_max_sdk";
constexpr const char* kRevenueCurrency = "USD";
constexpr const char* kPopupUiType = "popup";

// Writes the shortest digits that read back to the same value, whatever the locale: 0.1f becomes
// 0.1. A failed conversion gives an empty text. to_chars takes no bool, so a bool among the value
// types would not compile in ToText.
template <class Number>
std::string ShortestText(Number value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The value as the analytics backend takes it: texts, 64-bit integers and doubles.
engine::services::AnalyticsParameter ToAnalyticsParameter(std::string name, const EventParamValue& value) {
    // Only one branch runs per call, so each may move the name away.
    return std::visit(
        [&name](const auto& v) -> engine::services::AnalyticsParameter {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return {std::move(name), std::string()};
            } else if constexpr (std::is_same_v<V, std::string>) {
                return {std::move(name), v};
            } else if constexpr (std::is_integral_v<V>) {
                return {std::move(name), static_cast<std::int64_t>(v)};
            } else {
                // Widening keeps the exact value of a float, so 0.1f arrives as about
                // 0.10000000149.
                return {std::move(name), static_cast<double>(v)};
            }
        },
        value);
}

// Attribution parameters are texts, so numbers are spelled out here; no value becomes an empty
// text, as in ToAnalyticsParameter.
std::string ToText(const EventParamValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else {
                return ShortestText(v);
            }
        },
        value);
}

AnalyticsService::Outlets ChosenOutlets() {
    auto backend = engine::services::Services::Backend();
    // The values go in by position: analytics, crash reporting, attribution, device id.
    return {backend->Analytics(), backend->CrashReporting(), engine::services::Services::Attribution(),
            engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier()};
}

}  // namespace

// Takes the process-wide services as outlets; the other constructor gets them from its caller.
AnalyticsService::AnalyticsService(std::shared_ptr<IEnvironmentProvider> environmentProvider,
                                   std::shared_ptr<IPlatformProvider> platformProvider,
                                   std::shared_ptr<IFPSProvider> fpsProvider,
                                   std::shared_ptr<IRamUsageProvider> ramUsageProvider,
                                   std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                                   std::shared_ptr<IPreferencesManager> preferencesManager,
                                   std::shared_ptr<IAdjustService> adjustService,
                                   std::shared_ptr<IEnergyPersistence> energyPersistence,
                                   std::shared_ptr<IItemCatalog> itemCatalog)
    : AnalyticsService(std::move(environmentProvider), std::move(platformProvider), std::move(fpsProvider),
                       std::move(ramUsageProvider), std::move(analyticsPersistence),
                       std::move(preferencesManager), std::move(adjustService), std::move(energyPersistence),
                       std::move(itemCatalog), ChosenOutlets()) {}

AnalyticsService::AnalyticsService(std::shared_ptr<IEnvironmentProvider> environmentProvider,
                                   std::shared_ptr<IPlatformProvider> platformProvider,
                                   std::shared_ptr<IFPSProvider> fpsProvider,
                                   std::shared_ptr<IRamUsageProvider> ramUsageProvider,
                                   std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                                   std::shared_ptr<IPreferencesManager> preferencesManager,
                                   std::shared_ptr<IAdjustService> adjustService,
                                   std::shared_ptr<IEnergyPersistence> energyPersistence,
                                   std::shared_ptr<IItemCatalog> itemCatalog, Outlets outlets)
    : _environmentProvider(std::move(environmentProvider)),
      _platformProvider(std::move(platformProvider)),
      _fpsProvider(std::move(fpsProvider)),
      _ramUsageProvider(std::move(ramUsageProvider)),
      _analyticsPersistence(std::move(analyticsPersistence)),
      _preferencesManager(std::move(preferencesManager)),
      _adjustService(std::move(adjustService)),
      _energyPersistence(std::move(energyPersistence)),
      _itemCatalog(std::move(itemCatalog)),
      _outlets(std::move(outlets)) {
    // Checked before their first use below; the sending methods rely on this and use the outlets
    // without a test of their own.
    if (!_outlets.Analytics) throw std::invalid_argument("analytics");
    if (!_outlets.CrashReporting) throw std::invalid_argument("crashReporting");
    if (!_outlets.Attribution) throw std::invalid_argument("attribution");

    // Read once here: a user id that changes later does not reach the outlets through this class.
    const std::string userId = _preferencesManager->UserId();
    _outlets.Analytics->SetAnalyticsCollectionEnabled(true);
    _outlets.CrashReporting->SetUserId(userId);
    _outlets.Analytics->SetUserId(userId);
    // In the editor attribution is not switched on here and gets no user id, though events are
    // still handed to it.
    if (!_platformProvider->IsEditor()) {
        _outlets.Attribution->SetEnabled(true);
        _outlets.Attribution->AddSessionCallbackParameter(AdjustParams::UserId, userId);
    }
}

// The list starts empty, so the event carries just the nine parameters of AddMetadata.
void AnalyticsService::TrackSessionStart() { LogAnalytics(EventType::SessionStart, {}); }

void AnalyticsService::TrackAdWatched(AdPlacement placement, AdType type) {
    LogAnalytics(EventType::AdWatched, {{EventParam::AdPlacement, std::string(ToString(placement))},
                                        {EventParam::AdType, std::string(ToString(type))}});
}

// Bypasses LogAnalytics, so no analytics event and none of the metadata goes out with the revenue.
void AnalyticsService::TrackAdRevenue(const AdRevenueDto& revenue) {
    engine::services::AttributionAdRevenue record;
    record.Source = kRevenueSource;
    record.Revenue = revenue.Revenue;
    record.Currency = kRevenueCurrency;
    record.Network = revenue.NetworkName;
    record.AdUnit = revenue.AdUnitIdentifier;
    record.Placement = revenue.Placement;
    _outlets.Attribution->TrackAdRevenue(record);
}

void AnalyticsService::TrackTransaction(const TransactionData& transaction) {
    EventParameters parameters;
    // Product and placement are optional: when missing, their parameters are left out rather than
    // sent empty.
    if (const auto& product = transaction.Product()) {
        parameters.emplace_back(EventParam::ProductId, product->StoreId());
        parameters.emplace_back(EventParam::TransactionId, product->TransactionId());
    }
    if (const auto& placement = transaction.Placement()) {
        parameters.emplace_back(EventParam::AdPlacement, std::string(ToString(*placement)));
    }
    parameters.emplace_back(EventParam::Source, ToString(transaction.Source()));
    using namespace EventParamExtensions;
    // Payment and payout number their slots separately, each from 1: paying two items for one
    // fills payment slots 1 and 2 and payout slot 1.
    AddItems(parameters, transaction.Payment(), GetItemPaymentIdParam, GetItemPaymentNameParam,
             GetItemPaymentAmountParam);
    AddItems(parameters, transaction.Payout(), GetItemPayoutIdParam, GetItemPayoutNameParam,
             GetItemPayoutAmountParam);
    LogAnalytics(EventType::EconomyTransaction, std::move(parameters));
}

// Adds three parameters per item, under keys that the passed functions derive from the slot number
// n. A null list adds nothing.
void AnalyticsService::AddItems(EventParameters& parameters, const ItemList& items, EventParam (*idSlot)(int),
                                EventParam (*nameSlot)(int), EventParam (*amountSlot)(int)) const {
    if (!items) return;
    int n = 1;
    for (const ItemDto& item : *items) {
        parameters.emplace_back(idSlot(n), item.Id());
        parameters.emplace_back(nameSlot(n), _itemCatalog->GetItem(item.Id()).GetItem().Name());
        parameters.emplace_back(amountSlot(n), item.Amount());
        ++n;
    }
}

void AnalyticsService::StartUpLoadingTime(float seconds) {
    LogAnalytics(EventType::StartUpLoadingTime, {{EventParam::StartUpTimeInSeconds, seconds}});
}

void AnalyticsService::TrackUiPopupInteraction(const std::string& panelName, UiInteractionType interaction) {
    LogAnalytics(EventType::UiInteraction,
                 {{EventParam::PanelName, panelName},
                  {EventParam::UiType, std::string(kPopupUiType)},
                  {EventParam::UserAction, UiInteractionTypeExtensions::ToEventString(interaction)}});
}

// Takes the list by value, so the metadata goes into its own copy. AddMetadata must come first,
// since both sends read the finished list.
void AnalyticsService::LogAnalytics(EventType type, EventParameters parameters) {
    AddMetadata(parameters);
    SendToAnalytics(type, parameters);
    SendToAttribution(type, parameters);
}

// Values are read at the moment of the event, so two events of one session may differ in energy or
// frame rate; the device id was fixed at construction.
void AnalyticsService::AddMetadata(EventParameters& parameters) const {
    parameters.emplace_back(EventParam::IsDebug,
                            std::string(_environmentProvider->IsDebugBuild() ? "True" : "False"));
    parameters.emplace_back(EventParam::RamUsage, _ramUsageProvider->GetRamUsageMb());
    parameters.emplace_back(EventParam::AverageFPS, _fpsProvider->AverageFps());
    parameters.emplace_back(EventParam::SessionNumber, _analyticsPersistence->SessionNumber()->Value());
    parameters.emplace_back(EventParam::FirebaseId, _preferencesManager->FirebaseId());
    const auto adjustId = _adjustService->AdjustId();
    // Without an id the parameter stays in the list and goes out as an empty text.
    parameters.emplace_back(EventParam::AdjustId, adjustId ? EventParamValue(*adjustId) : EventParamValue());
    parameters.emplace_back(EventParam::AdvertisingId, _preferencesManager->AdvertisingId());
    parameters.emplace_back(EventParam::DeviceId, _outlets.DeviceUniqueIdentifier);
    parameters.emplace_back(EventParam::Energy, _energyPersistence->CurrentAmount()->Value());
}

void AnalyticsService::SendToAnalytics(EventType type, const EventParameters& parameters) const {
    std::vector<engine::services::AnalyticsParameter> sent;
    sent.reserve(parameters.size());
    // Nothing is filtered here: each parameter is sent, in list order, under its backend name.
    for (const auto& [param, value] : parameters) {
        sent.push_back(ToAnalyticsParameter(EventParamExtensions::ToFirebaseParams(param), value));
    }
    _outlets.Analytics->LogEvent(EventTypeExtensions::ToFirebaseEvent(type), sent);
}

void AnalyticsService::SendToAttribution(EventType type, const EventParameters& parameters) const {
    engine::services::AttributionEvent event;
    event.Token = EventTypeExtensions::ToAdjustEvent(type);
    // An empty token keeps the event type out of attribution; analytics has already received it.
    if (event.Token.empty()) return;
    for (const auto& [param, value] : parameters) {
        const std::string name = EventParamExtensions::ToAdjustParams(param);
        if (name.empty()) continue;
        // The ad placement goes out twice, as a partner parameter under a fixed key and as a
        // callback parameter under its mapped name. This stands behind the name check, so without
        // a mapped name it would go to neither.
        if (param == EventParam::AdPlacement) {
            event.PartnerParameters.emplace_back(AdjustParams::AdPlacement, ToText(value));
        }
        event.CallbackParameters.emplace_back(name, ToText(value));
    }
    _outlets.Attribution->TrackEvent(event);
}

}  // namespace qf
