#include "stock/window_register_stock.h"

#include "core/window_registry.h"

void RegisterStockWindows()
{
}
