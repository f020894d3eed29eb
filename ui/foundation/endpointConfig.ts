// Base addresses of the online services and the video-service settings. Set at build
// time through VITE_* variables (tests point them at local servers); never shown to users.

export const APP_VERSION = '4.1.6';

/** An http(s) base address without trailing slashes, or the fallback when unset or unusable. */
export function configuredBase(value: unknown, fallback: string): string {
  if (typeof value !== 'string' || value.trim() === '') return fallback;
  const text = value.trim().replace(/\/+$/, '');
  try {
    const url = new URL(text);
    if (url.protocol !== 'https:' && url.protocol !== 'http:') return fallback;
  } catch {
    return fallback;
  }
  return text;
}

function configuredText(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

/** The web site: pages opened in the browser and the download-count API. */
export const SITE_BASE = configuredBase(import.meta.env.VITE_SITE_BASE, 'https://varnel.example');
/** The static data host: feeds, manifests, catalogues and the online manual. */
export const ASSETS_BASE_URL = configuredBase(import.meta.env.VITE_ASSETS_BASE_URL, 'https://data.varnel.example');
/** The posting service (requests carry the user's bearer token). */
export const POST_API_BASE = configuredBase(import.meta.env.VITE_POST_API_BASE, 'https://posts.varnel.example');

/** The video service's data API (playlist items of the how-to list). */
export const YOUTUBE_API_BASE = configuredBase(import.meta.env.VITE_YOUTUBE_API_BASE, 'https://www.googleapis.com/youtube/v3');
/** Host of the video service's watch and playlist pages. */
export const YOUTUBE_WEB_BASE = configuredBase(import.meta.env.VITE_YOUTUBE_WEB_BASE, 'https://www.youtube.com');
/** Empty here: the how-to list then reports that it is not configured. */
export const YOUTUBE_API_KEY = configuredText(import.meta.env.VITE_YOUTUBE_API_KEY);
export const YOUTUBE_HOWTO_PLAYLIST_ID = configuredText(import.meta.env.VITE_YOUTUBE_HOWTO_PLAYLIST_ID);

/** Hosts of the price-search sites the standard editor opens in the browser. */
export const PRICE_SEARCH_HOSTS = {
  'google-com': configuredBase(import.meta.env.VITE_PRICE_SEARCH_GOOGLE_COM, 'https://www.google.com'),
  'google-jp': configuredBase(import.meta.env.VITE_PRICE_SEARCH_GOOGLE_JP, 'https://www.google.co.jp'),
  'amazon-com': configuredBase(import.meta.env.VITE_PRICE_SEARCH_AMAZON_COM, 'https://www.amazon.com'),
  'amazon-jp': configuredBase(import.meta.env.VITE_PRICE_SEARCH_AMAZON_JP, 'https://www.amazon.co.jp'),
  rakuten: configuredBase(import.meta.env.VITE_PRICE_SEARCH_RAKUTEN, 'https://search.rakuten.co.jp'),
} as const;
