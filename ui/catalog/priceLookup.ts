// Price look-up of a standard: a search text of its name and size and the addresses of the search
// sites it is sent to. The page only opens these addresses; it never fetches them.
import { PRICE_SEARCH_HOSTS } from '../foundation/endpointConfig';
import { mmText } from './standardEditorModel';
import type { Standard } from './standardTypes';

export type PriceSearchSite = keyof typeof PRICE_SEARCH_HOSTS;

export interface PriceSearchChoice {
  site: PriceSearchSite;
  labelKey: string;
}

/** The sites offered for an interface language. */
export function priceSearchSites(language: string): PriceSearchChoice[] {
  if (language === 'en') {
    return [
      { site: 'google-com', labelKey: 'catalog.priceSearchGoogle' },
      { site: 'amazon-com', labelKey: 'catalog.priceSearchAmazonCom' },
    ];
  }
  return [
    { site: 'google-jp', labelKey: 'catalog.priceSearchGoogle' },
    { site: 'amazon-jp', labelKey: 'catalog.priceSearchAmazonJp' },
    { site: 'rakuten', labelKey: 'catalog.priceSearchRakuten' },
  ];
}

/** "name x×y×zmm" with the millimetre values; empty when the name is. */
export function priceQuery(name: string, size: Standard['size']): string {
  const trimmed = name.trim();
  if (trimmed === '') return '';
  return `${trimmed} ${mmText(size.x)}×${mmText(size.y)}×${mmText(size.z)}mm`;
}

/** The search address of a site for a query. */
export function priceSearchUrl(site: PriceSearchSite, query: string, language: string): string {
  const base = PRICE_SEARCH_HOSTS[site];
  const encoded = encodeURIComponent(query);
  switch (site) {
    case 'google-com':
    case 'google-jp':
      return `${base}/search?q=${encoded}&hl=${language === 'en' ? 'en' : 'ja'}`;
    case 'amazon-com':
    case 'amazon-jp':
      return `${base}/s?k=${encoded}`;
    case 'rakuten':
      return `${base}/search/mall/${encoded}/`;
  }
}
