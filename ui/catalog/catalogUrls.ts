// Addresses named by the parts catalogue's feeds: read relative to the feed they come from and
// used only when they stay on https or on the configured data host, so a feed cannot send the
// page to fetch from any other place (plain http elsewhere, data:, blob:, file:).
import { ASSETS_BASE_URL } from '../foundation/endpoints';

/** True when the page may fetch `url` for the catalogue. */
export function isAllowedCatalogUrl(url: string, dataHost: string = ASSETS_BASE_URL): boolean {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return false;
  }
  if (parsed.username !== '' || parsed.password !== '') return false;
  if (parsed.protocol === 'https:') return true;
  try {
    return parsed.protocol === 'http:' && parsed.origin === new URL(dataHost).origin;
  } catch {
    return false;
  }
}

/** `address` read against the feed's own address; null when it is unreadable or not allowed. */
export function resolveCatalogUrl(address: string, feedUrl: string, dataHost: string = ASSETS_BASE_URL): string | null {
  if (address.trim() === '') return null;
  let resolved: string;
  try {
    resolved = new URL(address.trim(), feedUrl).href;
  } catch {
    return null;
  }
  return isAllowedCatalogUrl(resolved, dataHost) ? resolved : null;
}

/** Throws unless the page may fetch `url` for the catalogue. */
export function assertCatalogUrl(url: string): void {
  if (!isAllowedCatalogUrl(url)) throw new Error(`catalog address not allowed: ${url}`);
}

/** The address without its query or fragment. */
function pathOf(address: string): string {
  return address.split(/[?#]/, 1)[0];
}

/** The last path segment of an address, without query or fragment. */
export function catalogFileName(address: string): string {
  const path = pathOf(address);
  return path.slice(path.lastIndexOf('/') + 1);
}

/** The lower-cased ending after the last dot of the address's path ("" without one). */
export function catalogFileExtension(address: string): string {
  const path = pathOf(address);
  const dot = path.lastIndexOf('.');
  return dot >= 0 && dot > path.lastIndexOf('/') ? path.slice(dot + 1).toLowerCase() : '';
}
