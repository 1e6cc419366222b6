/*
 * Registers the ten stock window classes with the window registry, each under a string equal to
 * its class name.
 */
#include "stock/window_register_stock.h"

#include "core/window_registry.h"
#include "stock/TFrm_brandmanage.h"
#include "stock/TFrm_brandselect.h"
#include "stock/TFrm_ckdmanager.h"
#include "stock/TFrm_ckselect.h"
#include "stock/TFrm_djselect.h"
#include "stock/TFrm_lsselect.h"
#include "stock/TFrm_suppayment.h"
#include "stock/Tfrm_Supplierinfo.h"
#include "stock/Tfrm_ckdnum.h"
#include "stock/Tfrm_warehouse.h"

void RegisterStockWindows()
{
    // Each string copies its class's casing exactly as written, TFrm or Tfrm.
    RegisterWindowClass<TFrm_brandmanage>("TFrm_brandmanage");
    RegisterWindowClass<Tfrm_warehouse>("Tfrm_warehouse");
    RegisterWindowClass<Tfrm_ckdnum>("Tfrm_ckdnum");
    RegisterWindowClass<TFrm_ckdmanager>("TFrm_ckdmanager");
    RegisterWindowClass<Tfrm_Supplierinfo>("Tfrm_Supplierinfo");
    RegisterWindowClass<TFrm_suppayment>("TFrm_suppayment");
    RegisterWindowClass<TFrm_brandselect>("TFrm_brandselect");
    RegisterWindowClass<TFrm_ckselect>("TFrm_ckselect");
    RegisterWindowClass<TFrm_djselect>("TFrm_djselect");
    RegisterWindowClass<TFrm_lsselect>("TFrm_lsselect");
}
