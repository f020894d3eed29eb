// Late binding of the menu-action dispatcher: the registry, the menus and the toolbars name
// menu actions by id, and the dispatcher module is loaded on first use, not at start.

type MenuActionHandler = (id: string) => unknown;

interface MenuControllerModule {
  handleMenuAction?: MenuActionHandler;
}

const controllerModules = import.meta.glob<MenuControllerModule>('../project/menuController.ts');

let resolved: Promise<MenuActionHandler | null> | null = null;

function loadDispatcher(): Promise<MenuActionHandler | null> {
  resolved ??= (async () => {
    const load = Object.values(controllerModules)[0];
    if (!load) {
      resolved = null; // look again next time: the module may arrive with a reload
      console.warn('[commands] menu-action dispatcher is not available');
      return null;
    }
    try {
      const module = await load();
      // the dispatcher's module also holds stores the bars read
      void import('./laterModules').then((m) => m.registerStoresOf(module as Record<string, unknown>));
      return typeof module.handleMenuAction === 'function' ? module.handleMenuAction : null;
    } catch (error) {
      resolved = null;
      console.warn('[commands] menu-action dispatcher failed to load:', error);
      return null;
    }
  })();
  return resolved;
}

/** Runs a menu action through the dispatcher; does nothing when the dispatcher cannot be loaded. */
export async function runMenuAction(id: string): Promise<void> {
  const handler = await loadDispatcher();
  if (!handler) return;
  try {
    await handler(id);
  } catch (error) {
    console.warn(`[commands] menu action ${id} failed:`, error);
  }
}
