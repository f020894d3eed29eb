import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { configuredBase } from './endpointConfig';
import {
  ASSETS_BASE_URL,
  ApiError,
  ENDPOINTS,
  POST_API_BASE,
  SITE_BASE,
  YOUTUBE_API_BASE,
  YOUTUBE_WEB_BASE,
  buildYouTubePlaylistItemsUrl,
  buildYouTubePlaylistUrl,
  buildYouTubeWatchUrl,
  fetchJson,
  isBearerSafeUrl,
  manualUrl,
  manualVersionSegment,
} from './endpoints';

describe('manualVersionSegment', () => {
  it.each([
    ['4.1.4', 'v4'],
    ['4.1', 'v4'],
    ['4.x.1', 'v4'],
    ['4.0.9', 'v4'],
    ['3.9.9', 'v4'],
    ['4.1.5-beta', 'v4'],
    ['', 'v4'],
    ['4.1.5', '4.1.5'],
    ['4.1.6', '4.1.6'],
    ['4.2.0', '4.2.0'],
    ['5.0.0', '5.0.0'],
    ['4.1.5.1', '4.1.5.1'],
  ])('%j uses %j', (version, segment) => {
    expect(manualVersionSegment(version)).toBe(segment);
  });

  it('defaults to the application version', () => {
    expect(manualVersionSegment()).toBe('4.1.6');
    expect(manualUrl('guide', 'en')).toBe(`${ASSETS_BASE_URL}/manual/4.1.6/en/guide/index.html`);
  });
});

describe('ENDPOINTS', () => {
  it('has the 21 addresses built from the three bases', () => {
    expect(Object.keys(ENDPOINTS)).toHaveLength(21);
    expect(ENDPOINTS.news).toBe(`${ASSETS_BASE_URL}/data/news.json`);
    expect(ENDPOINTS.updater).toBe(`${ASSETS_BASE_URL}/data/updater.json`);
    expect(ENDPOINTS.newsList).toBe(`${SITE_BASE}/news`);
    expect(ENDPOINTS.releaseNotes('4.1.6')).toBe(`${ASSETS_BASE_URL}/data/release-notes/4.1.6.json`);
    expect(ENDPOINTS.partsByCategory('shelf-boards')).toBe(`${ASSETS_BASE_URL}/data/parts/by-category/shelf-boards.json`);
    expect(ENDPOINTS.communityNewIndex).toBe(`${ASSETS_BASE_URL}/data/community-posts/posts-index.json`);
    expect(ENDPOINTS.postsComplete('p1')).toBe(`${POST_API_BASE}/api/posts-v1/posts/p1/complete`);
    expect(ENDPOINTS.profileAvatarUpload).toBe(`${POST_API_BASE}/api/posts-v1/profile/me/avatar-upload`);
  });

  it('encodes each id of the download counts', () => {
    expect(ENDPOINTS.communityDownloadCounts(['a b', 'c'])).toBe(
      `${SITE_BASE}/api/community-posts/download-counts?ids=a%20b,c`,
    );
    expect(ENDPOINTS.communityDownloadCounts(['x,y&z=1'])).toMatch(/\?ids=x%2Cy%26z%3D1$/);
  });

  it.each([
    ['newsArticle', `${SITE_BASE}/news/`],
    ['releaseNotes', `${ASSETS_BASE_URL}/data/release-notes/`],
    ['samplesByCategory', `${ASSETS_BASE_URL}/data/samples/by-category/`],
    ['partsByCategory', `${ASSETS_BASE_URL}/data/parts/by-category/`],
    ['communityByCategory', `${ASSETS_BASE_URL}/data/community-posts/by-category/`],
    ['communityNewByCategory', `${ASSETS_BASE_URL}/data/community-posts/posts-by-category/`],
    ['postsComplete', `${POST_API_BASE}/api/posts-v1/posts/`],
    ['postsWithdraw', `${POST_API_BASE}/api/posts-v1/posts/`],
  ] as const)('%s keeps an outside value inside its path', (key, prefix) => {
    const address = (ENDPOINTS[key] as (value: string) => string)('../../admin?x=1#y');
    expect(address.startsWith(prefix)).toBe(true);
    const url = new URL(address);
    expect(url.search).toBe('');
    expect(url.hash).toBe('');
    expect(url.pathname).toContain('..%2F..%2Fadmin%3Fx%3D1%23y');
  });
});

describe('video-service addresses', () => {
  it('builds the playlist query in order, form-encoded', () => {
    expect(buildYouTubePlaylistItemsUrl('PL a&b')).toBe(
      `${YOUTUBE_API_BASE}/playlistItems?part=snippet&playlistId=PL+a%26b&maxResults=50&key=`,
    );
  });

  it('builds the watch and playlist pages with encoded ids', () => {
    expect(buildYouTubeWatchUrl('abc&d')).toBe(`${YOUTUBE_WEB_BASE}/watch?v=abc%26d`);
    expect(buildYouTubePlaylistUrl('PL1')).toBe(`${YOUTUBE_WEB_BASE}/playlist?list=PL1`);
  });
});

describe('configuration and bearer addresses', () => {
  it.each([
    ['https://data.example.org/', 'https://data.example.org'],
    ['http://127.0.0.1:8080//', 'http://127.0.0.1:8080'],
    ['', 'https://fallback.example'],
    ['not a url', 'https://fallback.example'],
    ['javascript:alert(1)', 'https://fallback.example'],
    [undefined, 'https://fallback.example'],
  ])('base %j is %j', (value, expected) => {
    expect(configuredBase(value, 'https://fallback.example')).toBe(expected);
  });

  it.each([
    ['https://posts.example.org/api', true],
    ['http://127.0.0.1:9000/api', true],
    ['http://localhost:9000/api', true],
    ['http://[::1]:9000/api', true],
    ['http://posts.example.org/api', false],
    ['http://127.0.0.1.evil.example/api', false],
    ['ftp://posts.example.org', false],
    ['nonsense', false],
  ])('%s may carry a bearer token: %s', (url, expected) => {
    expect(isBearerSafeUrl(url)).toBe(expected);
  });

  it('uses https bases by default', () => {
    for (const base of [SITE_BASE, ASSETS_BASE_URL, POST_API_BASE]) expect(base.startsWith('https://')).toBe(true);
  });
});

describe('fetchJson against a local server', () => {
  let server: Server;
  let base = '';
  const seen: IncomingMessage[] = [];

  beforeAll(async () => {
    server = createServer((req: IncomingMessage, res: ServerResponse) => {
      seen.push(req);
      if (req.url === '/ok.json') {
        res.writeHead(200, { 'content-type': 'application/json' });
        res.end(JSON.stringify({ items: [1, 2], name: 'ニュース' }));
      } else if (req.url === '/broken.json') {
        res.writeHead(200, { 'content-type': 'application/json' });
        res.end('{"items": [1,');
      } else if (req.url === '/silent.json') {
        // never answers
      } else if (req.url === '/fail.json') {
        res.writeHead(503);
        res.end('busy');
      } else {
        res.writeHead(404);
        res.end('not found');
      }
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  });

  afterAll(async () => {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  });

  it('returns the parsed body', async () => {
    await expect(fetchJson(`${base}/ok.json`)).resolves.toEqual({ items: [1, 2], name: 'ニュース' });
    expect(seen.at(-1)?.method).toBe('GET');
  });

  it('raises ApiError 404 naming the address', async () => {
    const url = `${base}/missing.json`;
    const error = await fetchJson(url).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ name: 'ApiError', status: 404, message: `Fetch failed: ${url} (status 404)` });
  });

  it('raises ApiError for a server error', async () => {
    await expect(fetchJson(`${base}/fail.json`)).rejects.toMatchObject({ name: 'ApiError', status: 503 });
  });

  it('passes the parser error of a body that is not JSON', async () => {
    const error = await fetchJson(`${base}/broken.json`).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(SyntaxError);
    expect(error).not.toBeInstanceOf(ApiError);
  });

  it('aborts when the server stays silent', async () => {
    const error = await fetchJson(`${base}/silent.json`, { timeoutMs: 50 }).catch((e: unknown) => e);
    expect(error).toMatchObject({ name: 'AbortError' });
    expect(error).not.toBeInstanceOf(ApiError);
  });

  it('asks the server again with revalidate', async () => {
    await fetchJson(`${base}/ok.json`, { revalidate: true });
    expect(seen.at(-1)?.headers['cache-control']).toMatch(/max-age=0|no-cache/);
    await fetchJson(`${base}/ok.json`);
    expect(seen.at(-1)?.headers['cache-control']).toBeUndefined();
  });

  it('passes a network failure through', async () => {
    const closed = createServer();
    await new Promise<void>((resolve) => closed.listen(0, '127.0.0.1', resolve));
    const port = (closed.address() as AddressInfo).port;
    await new Promise((resolve) => closed.close(resolve));
    const error = await fetchJson(`http://127.0.0.1:${port}/x.json`).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(TypeError);
  });
});
