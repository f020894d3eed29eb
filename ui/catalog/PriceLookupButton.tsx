// The price look-up button of the size form: a menu of search sites for the standard's name and
// size; the chosen site's search page opens in the system browser.
import { Search } from 'lucide-react';
import { useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { Button } from '../foundation/Button';
import { t as translate } from '../foundation/i18n';
import { useLanguage } from '../foundation/i18nContext';
import { notify } from '../foundation/notify';
import { popupStyle, useOutsidePress, usePopupPlacement } from '../foundation/usePopupPlacement';
import { useKeyLayer } from '../foundation/useKeyLayer';
import { openExternal } from '../platform/opener';
import { priceQuery, priceSearchSites, priceSearchUrl } from './priceLookup';
import type { Standard } from './standardTypes';

export type OpenAddress = (address: string) => Promise<void>;

/** Opens a search address; a failure is logged and told. */
export async function openPriceSearch(open: OpenAddress, address: string): Promise<void> {
  try {
    await open(address);
  } catch (error) {
    console.warn('[StandardEditorModal] openExternal failed:', error);
    notify(translate('dialog.browserOpenFailed'), { severity: 'error' });
  }
}

export interface PriceLookupButtonProps {
  groupName: string;
  size: Standard['size'];
  readOnly: boolean;
  /** Opens an address outside the page; none disables the button. */
  openAddress?: OpenAddress | null;
}

export function PriceLookupButton({ groupName, size, readOnly, openAddress = openExternal }: PriceLookupButtonProps) {
  const { t, language } = useLanguage();
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLSpanElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const close = () => setOpen(false);
  useKeyLayer(open, close);
  useOutsidePress(open, [menu, anchor], close);
  const pos = usePopupPlacement(open, anchor, menu);
  const query = priceQuery(groupName, size);
  const disabled = query === '' || readOnly || !openAddress;

  return (
    <>
      <span ref={anchor} className="std-editor__price-lookup">
        <Button size="sm" disabled={disabled} aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen((was) => !was)}>
          <Search size={14} /> {t('catalog.priceLookup')}
        </Button>
      </span>
      {open &&
        openAddress &&
        createPortal(
          <div ref={menu} className="vk-menu" role="menu" style={popupStyle(pos)}>
            {priceSearchSites(language).map(({ site, labelKey }) => (
              <button
                key={site}
                type="button"
                role="menuitem"
                className="vk-menu__item"
                data-site={site}
                onClick={() => {
                  close();
                  void openPriceSearch(openAddress, priceSearchUrl(site, query, language));
                }}
              >
                <span className="vk-menu__label">{t(labelKey)}</span>
              </button>
            ))}
            <div className="std-editor__price-query">{t('catalog.priceLookupQueryLabel', { query })}</div>
          </div>,
          document.body,
        )}
    </>
  );
}
