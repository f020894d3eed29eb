// Every online address the page uses, the manual and video-service address builders,
// and the JSON fetch helper of the online clients.
import {
  APP_VERSION,
  ASSETS_BASE_URL,
  POST_API_BASE,
  SITE_BASE,
  YOUTUBE_API_BASE,
  YOUTUBE_API_KEY,
  YOUTUBE_WEB_BASE,
} from './endpointConfig';
import { getUiLanguage } from './i18n';

export {
  APP_VERSION,
  ASSETS_BASE_URL,
  POST_API_BASE,
  SITE_BASE,
  YOUTUBE_API_BASE,
  YOUTUBE_API_KEY,
  YOUTUBE_HOWTO_PLAYLIST_ID,
  YOUTUBE_WEB_BASE,
} from './endpointConfig';

// Every argument is encoded, so an id or category from a feed can never step out of its path.
const seg = (value: string | number) => encodeURIComponent(String(value));

export const ENDPOINTS = {
  newsList: `${SITE_BASE}/news`,
  newsArticle: (id: string) => `${SITE_BASE}/news/${seg(id)}`,
  community: `${SITE_BASE}/community`,
  communityDownloadCounts: (ids: readonly string[]) =>
    `${SITE_BASE}/api/community-posts/download-counts?ids=${ids.map(seg).join(',')}`,
  news: `${ASSETS_BASE_URL}/data/news.json`,
  updater: `${ASSETS_BASE_URL}/data/updater.json`,
  releaseNotes: (version: string) => `${ASSETS_BASE_URL}/data/release-notes/${seg(version)}.json`,
  samplesIndex: `${ASSETS_BASE_URL}/data/samples/index.json`,
  samplesByCategory: (category: string) => `${ASSETS_BASE_URL}/data/samples/by-category/${seg(category)}.json`,
  partsIndex: `${ASSETS_BASE_URL}/data/parts/index.json`,
  partsByCategory: (category: string) => `${ASSETS_BASE_URL}/data/parts/by-category/${seg(category)}.json`,
  communityIndex: `${ASSETS_BASE_URL}/data/community-posts/index.json`,
  communityByCategory: (category: string) =>
    `${ASSETS_BASE_URL}/data/community-posts/by-category/${seg(category)}.json`,
  communityNewIndex: `${ASSETS_BASE_URL}/data/community-posts/posts-index.json`,
  communityNewByCategory: (category: string) =>
    `${ASSETS_BASE_URL}/data/community-posts/posts-by-category/${seg(category)}.json`,
  postsCreate: `${POST_API_BASE}/api/posts-v1/posts`,
  postsComplete: (id: string) => `${POST_API_BASE}/api/posts-v1/posts/${seg(id)}/complete`,
  postsMine: `${POST_API_BASE}/api/posts-v1/posts/mine`,
  postsWithdraw: (id: string) => `${POST_API_BASE}/api/posts-v1/posts/${seg(id)}`,
  profileMe: `${POST_API_BASE}/api/posts-v1/profile/me`,
  profileAvatarUpload: `${POST_API_BASE}/api/posts-v1/profile/me/avatar-upload`,
} as const;

// ---------------------------------------------------------------- bearer tokens

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);

/** A bearer token may travel only over https (or to this machine, for local test servers). */
export function isBearerSafeUrl(url: string): boolean {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return false;
  }
  if (parsed.protocol === 'https:') return true;
  return parsed.protocol === 'http:' && LOOPBACK_HOSTS.has(parsed.hostname);
}

/** Throws before a token is attached to an address that would send it in clear. */
export function assertBearerSafeUrl(url: string): void {
  if (!isBearerSafeUrl(url)) {
    throw new Error(`Refusing to send credentials over an insecure address: ${url}`);
  }
}

// ---------------------------------------------------------------- online manual

function versionParts(version: string): number[] | null {
  const parts = String(version).split('.');
  if (parts.length < 3 || !parts.every((part) => /^\d+$/.test(part))) return null;
  return parts.map((part) => Number.parseInt(part, 10));
}

/** Folder of the online manual: 4.1.5 and later have their own, earlier versions share "v4". */
export function manualVersionSegment(version: string = APP_VERSION): string {
  const parts = versionParts(version);
  if (!parts) return 'v4';
  const floor = [4, 1, 5];
  for (let i = 0; i < floor.length; i++) {
    if (parts[i] > floor[i]) return version;
    if (parts[i] < floor[i]) return 'v4';
  }
  return version;
}

/** Address of a page of the online manual ("guide", "quickstart", "reference"). */
export function manualUrl(page: string, language: string = getUiLanguage()): string {
  return `${ASSETS_BASE_URL}/manual/${seg(manualVersionSegment())}/${seg(language)}/${seg(page)}/index.html`;
}

// ---------------------------------------------------------------- video service

export function buildYouTubePlaylistItemsUrl(playlistId: string): string {
  const query = new URLSearchParams([
    ['part', 'snippet'],
    ['playlistId', playlistId],
    ['maxResults', '50'],
    ['key', YOUTUBE_API_KEY],
  ]);
  return `${YOUTUBE_API_BASE}/playlistItems?${query.toString()}`;
}

export function buildYouTubeWatchUrl(videoId: string): string {
  return `${YOUTUBE_WEB_BASE}/watch?v=${seg(videoId)}`;
}

export function buildYouTubePlaylistUrl(playlistId: string): string {
  return `${YOUTUBE_WEB_BASE}/playlist?list=${seg(playlistId)}`;
}

// ---------------------------------------------------------------- fetching

/** An answer outside the success range. */
export class ApiError extends Error {
  readonly status: number;
  constructor(status: number, message: string) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
  }
}

export interface FetchJsonOptions {
  /** Aborts the request after this many milliseconds; default 10000. */
  timeoutMs?: number;
  /** Ask the server again instead of answering from the cache. */
  revalidate?: boolean;
}

/**
 * GETs a JSON document. A non-success status raises `ApiError`; a time-out, a network
 * failure or a body that is not JSON propagates the platform's own error.
 */
export async function fetchJson<T = unknown>(url: string, options: FetchJsonOptions = {}): Promise<T> {
  const { timeoutMs = 10000, revalidate = false } = options;
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const response = await fetch(url, {
      method: 'GET',
      signal: controller.signal,
      cache: revalidate ? 'no-cache' : 'default',
    });
    if (!response.ok) {
      void response.body?.cancel().catch(() => undefined);
      throw new ApiError(response.status, `Fetch failed: ${url} (status ${response.status})`);
    }
    return (await response.json()) as T;
  } finally {
    clearTimeout(timer);
  }
}
