import { getUiLanguage } from '../foundation/i18n';

export interface PartsCatalogEntry {
  modelName: string;
  label: string;
}

export interface PartsCatalogCategory {
  id: string;
  label: string;
  entries: PartsCatalogEntry[];
}

export interface BuiltinPartsCatalog {
  version: string;
  comment: string;
  categories: PartsCatalogCategory[];
}

/** Brand of the pole-fitting system in categories 6 and 7 (a name of our own). */
export const POLE_FITTING_BRAND = 'VARPOLE';
export const POLE_FITTING_IRON = `${POLE_FITTING_BRAND}-IRON`;

type Row = [id: string, jaLabel: string, entries: [file: string, jaLabel: string][]];

const ROWS: Row[] = [
  ['Brick', 'レンガ', [
    ['Brick (Common)', '赤レンガ（キホン）'], ['Brick (Half)', '赤レンガ（ハンマス）'], ['Brick (Other)', '赤レンガ（ヨーカン）'],
    ['Brick (Thin)', '赤レンガ（ハンペン）'], ['Paving Brick (Common)', '敷・積両用レンガ ブリックヤード（キホン）'],
    ['Paving Brick (Half)', '敷・積両用レンガ ブリックヤード（ハンマス）'],
  ]],
  ['Car Model', '車モデル', [['Compact Car', 'コンパクトカー'], ['Light Vehicle', '軽自動車'], ['Minivan', 'ミニバン'], ['Sedan', 'セダン']]],
  ['Concrete', 'コンクリート製品', [
    ['Base-Stone 2 x 4 Block 75', '沓石2x4ブロック 75用'], ['Base-Stone 2 x 4 Block 90', '沓石2x4ブロック 90用'],
    ['Base-Stone With Paddle 150', '羽子板付 沓石 150'], ['Base-Stone With Paddle 240', '羽子板付 沓石 240'],
    ['Fence Block 180 x 250', 'フェンスブロック180x250'], ['Fence Block 180 x 450', 'フェンスブロック180x450'],
    ['Lightweight Block 10cm  (Common)', '軽量ブロック10cm（キホン）'], ['Lightweight Block 10cm  (Half)', '軽量ブロック10cm（半マス）'],
    ['Lightweight Block 10cm  (Other)', '軽量ブロック10cm（ヨーカン）'], ['Lightweight Block 10cm  (Thin)', '軽量ブロック10cm（スミ）'],
    ['Lightweight Block 12cm  (Common)', '軽量ブロック12cm（キホン）'], ['Lightweight Block 12cm  (Half)', '軽量ブロック12cm（半マス）'],
    ['Lightweight Block 12cm  (Thin)', '軽量ブロック12cm（スミ）'], ['Lightweight Block 15cm  (Common)', '軽量ブロック15cm（キホン）'],
    ['Lightweight Block 15cm  (Half)', '軽量ブロック15cm（半マス）'], ['Lightweight Block 15cm  (Thin)', '軽量ブロック15cm（スミ）'],
  ]],
  ['Doll Model', '人モデル', [
    ['Adult 170cm', '大人170cm'], ['Baby 100cm', '幼児100cm'], ['Child 130cm', '子供130cm'],
    ['Sitting Adult 170cm', '座った大人170cm'], ['Sitting Baby 100cm', '座った幼児100cm'], ['Sitting Child 130cm', '座った子供130cm'],
  ]],
  ['Hinge', '蝶番', [['Hinge 25mm', '蝶番25mm'], ['Hinge 32mm', '蝶番32mm'], ['Hinge 38mm', '蝶番38mm'], ['Hinge 51mm', '蝶番51mm'], ['Hinge 64mm', '蝶番64mm']]],
  [POLE_FITTING_BRAND, POLE_FITTING_BRAND, [
    ['1x4 Adjuster', '1×4アジャスター'], ['2x4 Adjuster', '2×4アジャスター'], ['1x4 Adjuster support', '1×4アジャスターサポート'],
    ['2x4 Joint Set', '2×4ジョイント_セット'], ['2x4 Strong prop cap', '2×4強力突ぱりキャップ'], ['2x4 Shelf holder-double', '2×4棚受ダブル'],
    ['2x4 Shelf holder-single', '2×4棚受シングル'], ['Shelf holder', 'シェルフサポート'], ['1x4 Shelf holder', '1×4棚受'],
    ['1x6 Shelf holder', '1×6棚受'], ['1x8 Shelf holder', '1×8棚受'], ['TV hanger', 'テレビハンガー'],
  ]],
  [POLE_FITTING_IRON, `${POLE_FITTING_BRAND} アイアン`, [
    ['1x4 Adjuster Iron', '1×4アジャスターアイアン'], ['2x4 Adjuster Iron', '2×4アジャスターアイアン'], ['Joint', 'ジョイントアイアン'],
    ['Rod L', '伸縮アイアンロッドL'], ['Rod M', '伸縮アイアンロッドM'], ['Rod S', '伸縮アイアンロッドS'], ['Shelf Support', 'シェルフサポートアイアン'],
  ]],
  ['Metallic Material', '金物など', [
    ['Castor-30mm (Capacity 5kg)', 'キャスター30mm（耐荷重5kg）'], ['Castor-40mm (Capacity 10kg)', 'キャスター40mm（耐荷重10kg）'],
    ['Castor-50mm (Capacity 15kg)', 'キャスター50mm（耐荷重15kg）'], ['Ceramics Konb', '陶器つまみ'], ['Handle (Large)', '取手（大）'], ['Handle (Small)', '取手（小）'],
  ]],
  ['Tile', 'タイル', [['Interior Tile 100 Square', '内装タイル 100角'], ['Interior Tile 50 Square', '内装タイル 50角']]],
];

/** Sub-parts kept in each category's "SubParts" folder (not listed in the catalogue). */
export const BUILTIN_SUB_PARTS: readonly string[] = Object.freeze([
  'Hinge/SubParts/Hinge 25mm-Sub.dmesh', 'Hinge/SubParts/Hinge 32mm-Sub.dmesh', 'Hinge/SubParts/Hinge 38mm-Sub.dmesh',
  'Hinge/SubParts/Hinge 51mm-Sub.dmesh', 'Hinge/SubParts/Hinge 64mm-Sub.dmesh',
  `${POLE_FITTING_BRAND}/SubParts/1x4 Adjuster-Bottom.dmesh`, `${POLE_FITTING_BRAND}/SubParts/2x4 Adjuster-Bottom.dmesh`,
  `${POLE_FITTING_BRAND}/SubParts/2x4 Strong prop cap bottom.dmesh`,
  `${POLE_FITTING_IRON}/SubParts/1x4 Adjuster-Bottom.dmesh`, `${POLE_FITTING_IRON}/SubParts/2x4 Adjuster-Bottom.dmesh`,
  `${POLE_FITTING_IRON}/SubParts/Rod L-Left.dmesh`, `${POLE_FITTING_IRON}/SubParts/Rod M-Left.dmesh`, `${POLE_FITTING_IRON}/SubParts/Rod S-Left.dmesh`,
]);

const englishLabel = (text: string) => text.replace(/\.dmesh$/i, '').replace(/\s+/g, ' ').trim();

function buildCatalog(english: boolean): BuiltinPartsCatalog {
  return {
    version: '1.0',
    comment: 'Built-in parts of Varnel',
    categories: ROWS.map(([id, ja, entries]) => ({
      id,
      label: english ? (id === POLE_FITTING_IRON ? id.replace('-', ' ') : id) : ja,
      entries: entries.map(([file, jaLabel]) => ({
        modelName: `${id}/${file}.dmesh`,
        label: english ? englishLabel(`${file}.dmesh`) : jaLabel,
      })),
    })),
  };
}

const catalogs: { ja?: BuiltinPartsCatalog; en?: BuiltinPartsCatalog } = {};

export function getPartsCatalog(): BuiltinPartsCatalog {
  const lang = getUiLanguage() === 'en' ? 'en' : 'ja';
  return (catalogs[lang] ??= buildCatalog(lang === 'en'));
}

/** Every built-in model name of the catalogue (without sub-parts). */
export function builtinCatalogModelNames(): string[] {
  return ROWS.flatMap(([id, , entries]) => entries.map(([file]) => `${id}/${file}.dmesh`));
}

/** The built-in catalogue entry of a model name. */
export function findBuiltinPartsCatalogEntry(modelName: string): PartsCatalogEntry | undefined {
  for (const c of getPartsCatalog().categories) {
    const e = c.entries.find((x) => x.modelName === modelName);
    if (e) return e;
  }
  return undefined;
}
