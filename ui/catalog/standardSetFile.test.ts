// @vitest-environment happy-dom
import { deflateSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { parseLegacyStandardXml } from './legacyStandardXml';
import { decodeStandardSetFileBytes } from './standardSetBytes';
import {
  detectStandardSetRegion,
  importStandardSetFromText,
  parseStandardSetJson,
  serializeStandardSet,
  standardSetFormatOf,
} from './standardSetFile';
import type { StandardSet } from './standardTypes';

const lumber = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  name: 'SPF 2x4',
  category: 'lumber',
  targetType: 'lumber',
  size: { x: 0.089, y: 0.038, z: 1.82 },
  ...extra,
});

const file = (set: Record<string, unknown>, outer: Record<string, unknown> = {}) =>
  JSON.stringify({ schema: 'tarvo4-standard-set', version: '4.0', set, ...outer });

describe('parseStandardSetJson', () => {
  it.each<[string, string, string]>([
    ['text that is no JSON', '{"schema":', 'JSON の解析に失敗しました'],
    ['JSON that is no record', '[1, 2]', 'JSON 構造が不正です'],
    ['another schema', JSON.stringify({ schema: 'tarvo-paint-shelf', set: {} }), 'schema が一致しません (期待値: tarvo4-standard-set)'],
    ['no set', JSON.stringify({ schema: 'tarvo4-standard-set' }), 'set フィールドが欠落しています'],
    ['a set that is a list', JSON.stringify({ schema: 'tarvo4-standard-set', set: [] }), 'set フィールドが欠落しています'],
    ['standards that are no list', file({ region: 'ja-JP', standards: {} }), 'standards が配列ではありません'],
    ['no region and no fallback', file({ standards: [lumber('a')] }), 'region フィールドが欠落しているか不正です'],
    ['only a standard of width 0', file({ region: 'ja-JP', standards: [lumber('a', { size: { x: 0, y: 1, z: 1 } })] }), '有効な規格が 1 件もありません'],
  ])('throws for %s', (_, text, message) => {
    expect(() => parseStandardSetJson(text)).toThrow(message);
  });

  it('takes id, name, version and region; drops currency and remarks; forces editable', () => {
    const set = parseStandardSetJson(
      file({ id: 'mine', name: 'Mine', version: '3.9', region: 'en-US', editable: false, currency: 'USD', remarks: 'r', standards: [lumber('a')] }),
    );
    expect(set).toEqual({ id: 'mine', name: 'Mine', version: '3.9', editable: true, region: 'en-US', standards: [lumber('a')] });
  });

  it('fills a missing id, name and version and uses the fallback region', () => {
    const set = parseStandardSetJson(file({ standards: [lumber('a')] }), 'ja-JP');
    expect(set.id).toMatch(/^user\.[0-9a-z]{7,9}$/);
    expect(set).toMatchObject({ name: 'インポートした規格セット', version: '4.0', region: 'ja-JP' });
  });

  it('round-trips a set written by serializeStandardSet', () => {
    const set: StandardSet = { id: 'u', name: 'U', version: '4.0', editable: true, region: 'ja-JP', standards: [lumber('a') as StandardSet['standards'][0]] };
    const text = serializeStandardSet(set);
    expect(text).toContain('\n  "schema": "tarvo4-standard-set"');
    expect(serializeStandardSet(set, false)).not.toContain('\n');
    expect(parseStandardSetJson(text)).toEqual(set);
  });
});

describe('importStandardSetFromText (JSON)', () => {
  it('counts dropped and duplicate standards as skipped', () => {
    const text = file({
      region: 'ja-JP',
      standards: [lumber('a'), lumber('a', { name: 'second' }), lumber('b', { size: { x: 100.0001, y: 1, z: 1 } }), lumber('c', { size: { x: 100, y: 1, z: 1 } }), 'junk'],
    });
    const result = importStandardSetFromText('mine.tarvo_std.json', text);
    expect(result.set.standards.map((s) => [s.id, s.name])).toEqual([['a', 'SPF 2x4'], ['c', 'SPF 2x4']]);
    expect(result).toMatchObject({ skippedInvalid: 3, skippedDiyMaterial: 0, format: 'json' });
  });

  it('refuses a text beyond the size cap', () => {
    expect(() => importStandardSetFromText('big.json', `{${' '.repeat(20 * 1024 * 1024)}}`)).toThrow('ファイルが大きすぎます');
  });
});

describe('standardSetFormatOf', () => {
  it.each<[string, string, 'json' | 'xml']>([
    ['a.tarvo_std.json', '<x/>', 'json'],
    ['A.JSON', '<x/>', 'json'],
    ['a.tarvo_std', '{}', 'xml'],
    ['a.STDTARVO', '{}', 'xml'],
    ['a.txt', '  \n{}', 'json'],
    ['a', '\t<x/>', 'xml'],
  ])('%s with %j → %s', (name, text, format) => {
    expect(standardSetFormatOf(name, text)).toBe(format);
  });

  it('throws for an unknown name and text', () => {
    expect(() => standardSetFormatOf('a.txt', 'hello')).toThrow('インポート形式を判別できません');
  });
});

describe('detectStandardSetRegion', () => {
  it.each<[string, string, unknown]>([
    ['no JSON', 'nope', null],
    ['no set record', JSON.stringify({ schema: 'tarvo4-standard-set' }), null],
    ['a region already', file({ region: 'en-US', standards: [] }), null],
    ['standards that are no list', file({ standards: 3 }), null],
    ['Japanese names', file({ standards: [lumber('a', { name: 'SPF 材' })] }), { region: 'ja-JP', reason: 'japaneseText' }],
    ['imperial lengths', file({ standards: [lumber('a', { size: { x: 0.089, y: 0.038, z: 2.4384 } })] }), { region: 'en-US', reason: 'metricSize' }],
    ['only invalid standards', file({ standards: [lumber('a', { name: 'SPF 材', size: { x: 0, y: 1, z: 1 } })] }), { region: 'en-US', reason: 'fallbackUiLang' }],
  ])('%s', (_, text, guess) => {
    expect(detectStandardSetRegion(text, 'en-US')).toEqual(guess);
  });
});

// A legacy file as the old product wrote it.
function legacyXml(): string {
  const std = (fields: string) => `<_2xStandard>${fields}</_2xStandard>`;
  const size = (x: string, y: string, z: string) => `<Size><X>${x}</X><Y>${y}</Y><Z>${z}</Z></Size>`;
  return `<?xml version="1.0" encoding="utf-16"?>
<_2xStandardFile>
  <FileSetName>ホームセンター</FileSetName>
  <Lumber>
    ${std(`<Text>SPF 2x4</Text>${size('0.089', '0.038', '1.82')}<SpecificGravity>0.4</SpecificGravity><UnitPrice>600</UnitPrice><BrandName>B</BrandName><Remarks>6F</Remarks><TextureNo>1</TextureNo><Diffuse>1,1,0.8,0.5</Diffuse>`)}
    ${std(`<Text>no size</Text>`)}
    ${std(`<Text>bad size</Text>${size('abc', '0.038', '1.82')}`)}
    ${std(`<Text>too long</Text>${size('0.089', '0.038', '120')}`)}
    ${std(`${size('0.03', '0.04', '3')}<TextureNo>9</TextureNo><Diffuse>255,128,0</Diffuse><UnitPrice>-5</UnitPrice>`)}
  </Lumber>
  <PineBoard>${std(`<Text>Pine</Text>${size('0.3', '0.018', '0.9')}`)}</PineBoard>
  <Plywood>${std(`<Text>Ply</Text>${size('0.91', '0.012', '1.82')}<Diffuse>0.5,0.5,0.5,-2</Diffuse>`)}</Plywood>
  <Cylinder>${std(`<Text>Dowel</Text>${size('0.01', '0.91', '0.01')}`)}</Cylinder>
  <RoundBoard>${std(`<Text>Disc</Text>${size('0.3', '0.3', '0.018')}`)}</RoundBoard>
  <DiyMaterial><DiyMaterialInfo/><DiyMaterialInfo/><DiyMaterialInfo/></DiyMaterial>
</_2xStandardFile>`;
}

function utf16le(text: string): Uint8Array {
  const out = new Uint8Array(text.length * 2);
  for (let i = 0; i < text.length; i++) {
    out[2 * i] = text.charCodeAt(i) & 0xff;
    out[2 * i + 1] = text.charCodeAt(i) >> 8;
  }
  return out;
}

describe('legacy standard files', () => {
  it('reads the groups in order through the standard checks', () => {
    const { set, skippedDiyMaterial, skippedInvalid } = parseLegacyStandardXml(legacyXml(), 'ja-JP');
    expect(set).toMatchObject({ name: 'ホームセンター', version: '4.0', editable: true, region: 'ja-JP' });
    expect(set.id).toMatch(/^user\./);
    expect(skippedDiyMaterial).toBe(3);
    // no size, a size that is no number, a size beyond 100 m
    expect(skippedInvalid).toBe(3);
    const [spf, unnamed, pine, ply, dowel, disc] = set.standards;
    expect(set.standards).toHaveLength(6);
    expect(spf).toMatchObject({
      name: 'SPF 2x4', category: 'lumber', targetType: 'lumber', size: { x: 0.089, y: 0.038, z: 1.82 },
      specificGravity: 0.4, unitPrice: 600, brandName: 'B', remarks: '6F', textureId: 1, diffuseColor: { r: 1, g: 1, b: 0.8 }, opacity: 0.5,
    });
    expect(spf.id).toMatch(/^user\.lumber\.lumber\./);
    // an 8-bit colour, texture 9 and a negative price are left out, the standard kept
    expect(unnamed).toEqual({ id: unnamed.id, name: '(名前なし)', category: 'lumber', targetType: 'lumber', size: { x: 0.03, y: 0.04, z: 3 } });
    expect(pine).toMatchObject({ category: 'board', targetType: 'board' });
    expect(ply).toMatchObject({ category: 'board', diffuseColor: { r: 0.5, g: 0.5, b: 0.5 }, opacity: 0 });
    expect(dowel).toMatchObject({ category: 'cylinder', targetType: 'cylinder', size: { x: 0.01, y: 0.01, z: 0.91 } });
    expect(disc).toMatchObject({ category: 'cylinder', targetType: 'roundBoard', size: { x: 0.3, y: 0.3, z: 0.018 } });
  });

  it('reads a cylinder that already has its length in Z as it stands', () => {
    const xml = '<_2xStandardFile><Cylinder><_2xStandard><Size><X>0.02</X><Y>0.02</Y><Z>0.9</Z></Size></_2xStandard></Cylinder></_2xStandardFile>';
    expect(parseLegacyStandardXml(xml).set.standards[0].size).toEqual({ x: 0.02, y: 0.02, z: 0.9 });
  });

  it.each<[string, string, string]>([
    ['broken XML', '<_2xStandardFile><Lumber></_2xStandardFile>', 'XML の解析に失敗しました'],
    ['another root', '<_2xModel/>', '_2xStandardFile 要素が見つかりません'],
  ])('throws for %s', (_, text, message) => {
    expect(() => parseLegacyStandardXml(text)).toThrow(message);
  });

  it.each<[string, Uint8Array]>([
    ['plain UTF-8', new TextEncoder().encode(legacyXml())],
    ['raw-deflated UTF-16LE', deflateSync(utf16le(`\ufeff${legacyXml()}`))],
  ])('imports a %s file from its bytes', (_, bytes) => {
    const result = importStandardSetFromText('old.tarvo_std', decodeStandardSetFileBytes(bytes));
    expect(result).toMatchObject({ format: 'xml', skippedDiyMaterial: 3, skippedInvalid: 3 });
    expect(result.set.standards.map((s) => s.name)).toEqual(['SPF 2x4', '(名前なし)', 'Pine', 'Ply', 'Dowel', 'Disc']);
  });
});
