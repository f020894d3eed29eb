import { describe, expect, it } from 'vitest';
import { catalogFileExtension, catalogFileName, isAllowedCatalogUrl, resolveCatalogUrl } from './catalogUrls';

const HOST = 'http://127.0.0.1:8123';
const FEED = `${HOST}/data/parts/by-category/hinges.json`;

describe('catalogue addresses', () => {
  it.each([
    ['files/a.stl', `${HOST}/data/parts/by-category/files/a.stl`],
    ['../models/a.mqo?v=2', `${HOST}/data/parts/models/a.mqo?v=2`],
    ['/data/parts/models/a.obj', `${HOST}/data/parts/models/a.obj`],
    ['https://cdn.example.org/a.glb', 'https://cdn.example.org/a.glb'],
    ['//cdn.example.org/a.glb', null],
    ['http://cdn.example.org/a.glb', null],
    ['http://127.0.0.1:9999/a.glb', null],
    ['http://localhost:8123/a.glb', null],
    ['https://user:secret@cdn.example.org/a.glb', null],
    ['data:model/stl;base64,AAAA', null],
    ['blob:http://127.0.0.1:8123/x', null],
    ['file:///etc/passwd', null],
    ['javascript:alert(1)', null],
    ['', null],
  ])('%j read against the feed is %j', (address, expected) => {
    expect(resolveCatalogUrl(address, FEED, HOST)).toBe(expected);
  });

  it('allows https anywhere and plain http only on the data host', () => {
    expect(isAllowedCatalogUrl('https://data.example.org/x', HOST)).toBe(true);
    expect(isAllowedCatalogUrl(`${HOST}/x`, HOST)).toBe(true);
    expect(isAllowedCatalogUrl('http://data.example.org/x', 'https://data.example.org')).toBe(false);
    expect(isAllowedCatalogUrl('not an address', HOST)).toBe(false);
  });

  it.each([
    ['https://h/parts/Bolt.MQO?v=3#top', 'mqo', 'Bolt.MQO'],
    ['https://h/parts/a.b/c.dmesh', 'dmesh', 'c.dmesh'],
    ['https://h/parts.v2/noending?x=a.stl', '', 'noending'],
    ['https://h/parts/model.GLB', 'glb', 'model.GLB'],
  ])('%s ends in %j and is named %j', (address, ending, name) => {
    expect(catalogFileExtension(address)).toBe(ending);
    expect(catalogFileName(address)).toBe(name);
  });
});
