#include "stock/window_register_stock.h"

#include "core/window_registry.h"
#include "stock/TFrm_brandselect.h"
#include "stock/TFrm_ckselect.h"
#include "stock/TFrm_djselect.h"
#include "stock/TFrm_lsselect.h"

void RegisterStockWindows()
{
    RegisterWindowClass<TFrm_brandselect>("TFrm_brandselect");
    RegisterWindowClass<TFrm_ckselect>("TFrm_ckselect");
    RegisterWindowClass<TFrm_djselect>("TFrm_djselect");
    RegisterWindowClass<TFrm_lsselect>("TFrm_lsselect");
}
