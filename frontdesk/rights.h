#pragma once
// The rights codes the front desk asks for: an operator holds a code (or every right) to run
// the command or open the window. The codes are stored in operators' and groups' rights, so
// they never change.
namespace Rights {
// System
inline constexpr const char *Users = "0101";
inline constexpr const char *UserGroups = "0102";
inline constexpr const char *Backup = "010301";
inline constexpr const char *Restore = "010302";
inline constexpr const char *OperationLog = "0104";
// Basic information
inline constexpr const char *Zones = "0201";
inline constexpr const char *PaymentTypes = "0202";
inline constexpr const char *TagsAndRooms = "0203";
inline constexpr const char *Packages = "0204";
inline constexpr const char *GoodsTypes = "0205";
inline constexpr const char *Goods = "0206";
inline constexpr const char *Shifts = "0207";
inline constexpr const char *Technicians = "0208";
inline constexpr const char *TimeChargeSchemes = "0209";
inline constexpr const char *CountedCardTypes = "0210";
inline constexpr const char *MemberTypes = "0211";
// Front desk
inline constexpr const char *OpenBill = "0301";
inline constexpr const char *AddConsume = "0302";
inline constexpr const char *Checkout = "0303";
inline constexpr const char *Booking = "0304";
inline constexpr const char *MergeBills = "0306";
inline constexpr const char *SplitBill = "0307";
inline constexpr const char *OpenRoom = "0308";
inline constexpr const char *CreditBills = "0309";
inline constexpr const char *FreeAndReturnedBills = "0310";
inline constexpr const char *ConsumptionQuery = "0311";
inline constexpr const char *ChangeTag = "0312";
inline constexpr const char *StopRoom = "0313";
inline constexpr const char *ChangeRoom = "0314";
// Stock
inline constexpr const char *StockManagement = "04";
inline constexpr const char *Purchase = "0401";
inline constexpr const char *PurchaseReturn = "0402";
inline constexpr const char *StockTransfer = "0403";
inline constexpr const char *Stocktaking = "0404";
inline constexpr const char *DocumentQuery = "0405";
inline constexpr const char *StockQuery = "0406";
inline constexpr const char *Suppliers = "0407";
inline constexpr const char *Warehouses = "0408";
// Reports
inline constexpr const char *CashSummary = "0501";
inline constexpr const char *CashDetails = "0502";
inline constexpr const char *ItemSummary = "0503";
inline constexpr const char *BusinessSummary = "0504";
inline constexpr const char *CommissionDetails = "050501";
inline constexpr const char *CommissionByTechnician = "050502";
inline constexpr const char *CommissionByItem = "050503";
// Whole subsystems, opened from the toolbar
inline constexpr const char *Members = "06";
inline constexpr const char *TechnicianManagement = "07";
inline constexpr const char *SystemSettings = "08";
// No right needed
inline constexpr const char *None = "";
} // namespace Rights
