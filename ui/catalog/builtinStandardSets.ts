// The four read-only standard sets the program carries. Project files refer to their set and
// standard ids, so these ids never change. Sizes are written in millimetres, as on the labels.
import type { SteelMaterial, SteelShape, TubeSubType, WaveSubType, WireMeshSubType } from '../model/types';
import { CATEGORY_OF_TARGET, type Standard, type StandardSet, type StandardTargetType } from './standardTypes';

/** One size of a group: id, x, y, z (mm), price, remarks, and the wall or sheet thickness (mm). */
type SizeRow = readonly [id: string, x: number, y: number, z: number, price: number, remarks: string, thickness?: number];

interface Group {
  name: string;
  targetType: StandardTargetType;
  specificGravity?: number;
  textureId?: number;
  color: readonly [number, number, number];
  extra?: {
    specular?: number;
    tubeSubType?: TubeSubType;
    waveSubType?: WaveSubType;
    wireMeshSubType?: WireMeshSubType;
    steelShape?: SteelShape;
    steelMaterial?: SteelMaterial;
  };
  sizes: readonly SizeRow[];
}

const mm = (v: number) => v / 1000;

const THICKNESS_FIELD: Partial<Record<StandardTargetType, 'tubeThickness' | 'waveThickness' | 'steelThickness'>> = {
  tube: 'tubeThickness',
  waveBoard: 'waveThickness',
  steelProfile: 'steelThickness',
};

function expand(groups: readonly Group[]): Standard[] {
  const out: Standard[] = [];
  for (const g of groups) {
    for (const [id, x, y, z, price, remarks, thickness] of g.sizes) {
      const standard: Standard = {
        id,
        name: g.name,
        category: CATEGORY_OF_TARGET[g.targetType],
        targetType: g.targetType,
        size: { x: mm(x), y: mm(y), z: mm(z) },
        ...(g.specificGravity !== undefined ? { specificGravity: g.specificGravity } : {}),
        unitPrice: price,
        ...(g.textureId !== undefined ? { textureId: g.textureId } : {}),
        diffuseColor: { r: g.color[0], g: g.color[1], b: g.color[2] },
        remarks,
        ...g.extra,
      };
      const field = THICKNESS_FIELD[g.targetType];
      if (field && thickness !== undefined) standard[field] = mm(thickness);
      out.push(standard);
    }
  }
  return out;
}

const BASIC_JA: readonly Group[] = [
  {
    name: 'SPF 1x1材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x1.6f', 19, 19, 1820, 200, '19×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 1x2材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x2.6f', 38, 19, 1820, 250, '38×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 1x3材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x3.6f', 64, 19, 1820, 350, '64×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 1x4材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x4.6f', 89, 19, 1820, 400, '89×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 1x6材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x6.6f', 140, 19, 1820, 700, '140×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 1x8材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x8.6f', 184, 19, 1820, 1100, '184×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 1x10材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x10.6f', 235, 19, 1820, 1700, '235×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 1x12材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x12.6f', 286, 19, 1820, 2300, '286×19×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 2x2材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x2.6f', 38, 38, 1820, 400, '38×38×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 2x3材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x3.6f', 64, 38, 1820, 450, '64×38×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 2x4材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x4.3f', 89, 38, 910, 350, '89×38×910mm (3F)'],
      ['lumber.spf.2x4.6f', 89, 38, 1820, 600, '89×38×1820mm (6F)'],
      ['lumber.spf.2x4.8f', 89, 38, 2438, 800, '89×38×2438mm (8F)'],
      ['lumber.spf.2x4.12f', 89, 38, 3658, 1300, '89×38×3658mm (12F)'],
    ],
  },
  {
    name: 'SPF 2x6材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x6.6f', 140, 38, 1820, 1000, '140×38×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 2x8材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x8.6f', 184, 38, 1820, 1300, '184×38×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 2x10材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x10.6f', 235, 38, 1820, 1800, '235×38×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 2x12材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x12.6f', 286, 38, 1820, 2500, '286×38×1820mm (6F)'],
    ],
  },
  {
    name: 'SPF 4x4材', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.4x4.6f', 89, 89, 1820, 1100, '89×89×1820mm (6F)'],
    ],
  },
  {
    name: 'ホワイトウッド 30×40', targetType: 'lumber', specificGravity: 0.42, textureId: 1, color: [1, 0.98, 0.85],
    sizes: [
      ['lumber.whitewood.30x40.4m', 30, 40, 4000, 700, '30×40×4000mm (4m)'],
    ],
  },
  {
    name: 'ホワイトウッド 40×40', targetType: 'lumber', specificGravity: 0.42, textureId: 1, color: [1, 0.98, 0.85],
    sizes: [
      ['lumber.whitewood.40x40.4m', 40, 40, 4000, 800, '40×40×4000mm (4m)'],
    ],
  },
  {
    name: '杉 角材 30×40', targetType: 'lumber', specificGravity: 0.38, textureId: 1, color: [0.95, 0.85, 0.65],
    sizes: [
      ['lumber.cedar.30x40.3m', 30, 40, 3000, 600, '30×40×3000mm (3m)'],
    ],
  },
  {
    name: '杉 角材 45×45', targetType: 'lumber', specificGravity: 0.38, textureId: 1, color: [0.95, 0.85, 0.65],
    sizes: [
      ['lumber.cedar.45x45.3m', 45, 45, 3000, 800, '45×45×3000mm (3m)'],
    ],
  },
  {
    name: 'ヒノキ 角材 30×40', targetType: 'lumber', specificGravity: 0.45, textureId: 1, color: [1, 0.92, 0.78],
    sizes: [
      ['lumber.hinoki.30x40.3m', 30, 40, 3000, 1200, '30×40×3000mm (3m)'],
    ],
  },
  {
    name: '防腐SPF 2x4材', targetType: 'lumber', specificGravity: 0.5, textureId: 1, color: [0.6, 0.7, 0.5],
    sizes: [
      ['lumber.spf.pt.2x4.6f', 89, 38, 1820, 1100, '89×38×1820mm (6F) 屋外・ウッドデッキ向け'],
    ],
  },
  {
    name: '防腐SPF 2x6材', targetType: 'lumber', specificGravity: 0.5, textureId: 1, color: [0.6, 0.7, 0.5],
    sizes: [
      ['lumber.spf.pt.2x6.6f', 140, 38, 1820, 1700, '140×38×1820mm (6F) 屋外・ウッドデッキ向け'],
    ],
  },
  {
    name: 'メルクシパイン集成材 13mm', targetType: 'board', specificGravity: 0.5, textureId: 2, color: [1, 1, 0.85],
    sizes: [
      ['board.merkusi.13.250x910', 250, 13, 910, 1600, '250×13×910mm'],
      ['board.merkusi.13.300x1820', 300, 13, 1820, 2900, '300×13×1820mm'],
    ],
  },
  {
    name: 'メルクシパイン集成材 18mm', targetType: 'board', specificGravity: 0.5, textureId: 2, color: [1, 1, 0.85],
    sizes: [
      ['board.merkusi.18.250x1820', 250, 18, 1820, 2980, '250×18×1820mm'],
      ['board.merkusi.18.400x910', 400, 18, 910, 2780, '400×18×910mm'],
      ['board.merkusi.18.450x1820', 450, 18, 1820, 6480, '450×18×1820mm'],
      ['board.merkusi.18.600x1820', 600, 18, 1820, 7380, '600×18×1820mm'],
      ['board.merkusi.18.910x1820', 910, 18, 1820, 6980, '910×18×1820mm'],
    ],
  },
  {
    name: 'メルクシパイン集成材 25mm', targetType: 'board', specificGravity: 0.5, textureId: 2, color: [1, 1, 0.85],
    sizes: [
      ['board.merkusi.25.910x1820', 910, 25, 1820, 8800, '910×25×1820mm'],
    ],
  },
  {
    name: 'ラジアタパイン集成材 18mm', targetType: 'board', specificGravity: 0.5, textureId: 2, color: [1, 0.97, 0.78],
    sizes: [
      ['board.radiata.18.910x1820', 910, 18, 1820, 7500, '910×18×1820mm'],
    ],
  },
  {
    name: 'アカシア集成材 20mm', targetType: 'board', specificGravity: 0.65, textureId: 2, color: [0.7, 0.5, 0.32],
    sizes: [
      ['board.acacia.20.910x1825', 910, 20, 1825, 12800, '910×20×1825mm'],
      ['board.acacia.20.500x1825', 500, 20, 1825, 4980, '500×20×1825mm'],
    ],
  },
  {
    name: '桐集成材 13mm', targetType: 'board', specificGravity: 0.3, textureId: 2, color: [1, 0.95, 0.78],
    sizes: [
      ['board.paulownia.13.250x910', 250, 13, 910, 980, '250×13×910mm'],
      ['board.paulownia.13.400x910', 400, 13, 910, 1480, '400×13×910mm'],
    ],
  },
  {
    name: '針葉樹合板', targetType: 'board', specificGravity: 0.55, textureId: 6, color: [0.92, 0.78, 0.55],
    sizes: [
      ['board.softplywood.9.910x1820', 910, 9, 1820, 1800, '910×9×1820mm'],
      ['board.softplywood.12.910x1820', 910, 12, 1820, 2400, '910×12×1820mm'],
      ['board.softplywood.18.910x1820', 910, 18, 1820, 3600, '910×18×1820mm'],
      ['board.softplywood.24.910x1820', 910, 24, 1820, 5400, '910×24×1820mm'],
    ],
  },
  {
    name: 'シナベニヤ', targetType: 'board', specificGravity: 0.55, textureId: 3, color: [0.97, 0.92, 0.78],
    sizes: [
      ['board.shina.4.910x1820', 910, 4, 1820, 2200, '910×4×1820mm'],
      ['board.shina.5.5.910x1820', 910, 5.5, 1820, 2600, '910×5.5×1820mm'],
      ['board.shina.9.910x1820', 910, 9, 1820, 3400, '910×9×1820mm'],
    ],
  },
  {
    name: 'ラワンベニヤ', targetType: 'board', specificGravity: 0.55, textureId: 3, color: [0.85, 0.65, 0.45],
    sizes: [
      ['board.lauan.4.910x1820', 910, 4, 1820, 1500, '910×4×1820mm'],
      ['board.lauan.5.5.910x1820', 910, 5.5, 1820, 1800, '910×5.5×1820mm'],
      ['board.lauan.9.910x1820', 910, 9, 1820, 2400, '910×9×1820mm'],
    ],
  },
  {
    name: 'OSB合板', targetType: 'board', specificGravity: 0.65, textureId: 4, color: [0.85, 0.7, 0.45],
    sizes: [
      ['board.osb.9.910x1820', 910, 9, 1820, 2200, '910×9×1820mm'],
      ['board.osb.12.910x1820', 910, 12, 1820, 2800, '910×12×1820mm'],
    ],
  },
  {
    name: 'MDF', targetType: 'board', specificGravity: 0.75, textureId: 7, color: [0.7, 0.55, 0.4],
    sizes: [
      ['board.mdf.9.910x1820', 910, 9, 1820, 1800, '910×9×1820mm'],
      ['board.mdf.12.910x1820', 910, 12, 1820, 2200, '910×12×1820mm'],
      ['board.mdf.18.910x1820', 910, 18, 1820, 3200, '910×18×1820mm'],
    ],
  },
  {
    name: '有孔ボード', targetType: 'board', specificGravity: 0.85, textureId: 3, color: [0.85, 0.7, 0.5],
    sizes: [
      ['board.peg.5.5.910x1820', 910, 5.5, 1820, 2200, '910×5.5×1820mm 壁面収納向け'],
    ],
  },
  {
    name: '縞鋼板 3.2mm', targetType: 'board', specificGravity: 7.85, textureId: 5, color: [0.62, 0.63, 0.65],
    sizes: [
      ['board.checkerplate.3_2.300x300', 300, 3.2, 300, 1780, '300×3.2×300mm 滑り止め模様'],
      ['board.checkerplate.3_2.450x600', 450, 3.2, 600, 3080, '450×3.2×600mm 滑り止め模様'],
      ['board.checkerplate.3_2.600x900', 600, 3.2, 900, 4980, '600×3.2×900mm 滑り止め模様'],
    ],
  },
  {
    name: '縞鋼板 4.5mm', targetType: 'board', specificGravity: 7.85, textureId: 5, color: [0.62, 0.63, 0.65],
    sizes: [
      ['board.checkerplate.4_5.450x900', 450, 4.5, 900, 4980, '450×4.5×900mm 滑り止め模様'],
      ['board.checkerplate.4_5.600x600', 600, 4.5, 600, 4780, '600×4.5×600mm 滑り止め模様'],
      ['board.checkerplate.4_5.600x900', 600, 4.5, 900, 6980, '600×4.5×900mm 滑り止め模様'],
    ],
  },
  {
    name: 'パイン丸板', targetType: 'roundBoard', specificGravity: 0.5, color: [1, 1, 0.85],
    sizes: [
      ['roundboard.pine.300.18', 300, 300, 18, 1500, '300×300×18mm'],
      ['roundboard.pine.450.18', 450, 450, 18, 2800, '450×450×18mm'],
      ['roundboard.pine.600.25', 600, 600, 25, 5800, '600×600×25mm'],
    ],
  },
  {
    name: '丸い板材', targetType: 'roundBoard', specificGravity: 0.5, color: [0.85, 0.85, 0.85],
    sizes: [
      ['roundboard.generic.300.18', 300, 300, 18, 0, '300×300×18mm 汎用'],
    ],
  },
  {
    name: '丸棒 (ダボ用)', targetType: 'cylinder', specificGravity: 0.6, textureId: 1, color: [0.95, 0.85, 0.6],
    sizes: [
      ['cylinder.dowel.6.910', 6, 6, 910, 100, '6×6×910mm ダボ継ぎ用'],
      ['cylinder.dowel.8.910', 8, 8, 910, 130, '8×8×910mm ダボ継ぎ用'],
    ],
  },
  {
    name: 'ラミン丸棒', targetType: 'cylinder', specificGravity: 0.6, textureId: 1, color: [0.95, 0.85, 0.6],
    sizes: [
      ['cylinder.ramin.10.910', 10, 10, 910, 200, '10×10×910mm'],
      ['cylinder.ramin.15.910', 15, 15, 910, 280, '15×15×910mm'],
      ['cylinder.ramin.20.910', 20, 20, 910, 380, '20×20×910mm'],
      ['cylinder.ramin.25.910', 25, 25, 910, 580, '25×25×910mm'],
      ['cylinder.ramin.30.910', 30, 30, 910, 780, '30×30×910mm'],
    ],
  },
  {
    name: 'クローゼットパイプ', targetType: 'cylinder', specificGravity: 7.85, textureId: 0, color: [0.78, 0.78, 0.78],
    sizes: [
      ['cylinder.closetbar.25.1820', 25, 25, 1820, 1200, '25×25×1820mm ハンガー掛け用'],
    ],
  },
  {
    name: '塩ビパイプ', targetType: 'tube', specificGravity: 1.4, color: [0.85, 0.85, 0.78], extra: { tubeSubType: 'pvc', specular: 0 },
    sizes: [
      ['tube.pvc.16.4m', 22, 22, 4000, 700, '22×22×4000mm t3.5 (4m)', 3.5],
      ['tube.pvc.20.4m', 26, 26, 4000, 850, '26×26×4000mm t3.5 (4m)', 3.5],
      ['tube.pvc.25.4m', 32, 32, 4000, 1000, '32×32×4000mm t3.5 (4m)', 3.5],
      ['tube.pvc.40.4m', 48, 48, 4000, 1500, '48×48×4000mm t4 (4m)', 4],
    ],
  },
  {
    name: '単管パイプ', targetType: 'tube', specificGravity: 7.85, color: [0.78, 0.78, 0.78], extra: { tubeSubType: 'plated', specular: 0.5 },
    sizes: [
      ['tube.tankan.48.6.2m', 48.6, 48.6, 2000, 1500, '48.6×48.6×2000mm t2.4 (2m) 足場・棚の骨組み用', 2.4],
      ['tube.tankan.48.6.3m', 48.6, 48.6, 3000, 2200, '48.6×48.6×3000mm t2.4 (3m) 足場・棚の骨組み用', 2.4],
    ],
  },
  {
    name: '樹脂コーティングパイプ', targetType: 'tube', specificGravity: 7.85, color: [0.15, 0.13, 0.13], extra: { tubeSubType: 'coated', specular: 0.3 },
    sizes: [
      ['tube.lamitec.48.4m', 48.6, 48.6, 4000, 4500, '48.6×48.6×4000mm t2.4 (4m)', 2.4],
    ],
  },
  {
    name: '鉄パイプ', targetType: 'tube', specificGravity: 7.85, color: [0.78, 0.78, 0.78], extra: { tubeSubType: 'plated', specular: 0.4 },
    sizes: [
      ['tube.iron.13.910', 13, 13, 910, 580, '13×13×910mm t1', 1],
      ['tube.iron.19.910', 19, 19, 910, 780, '19×19×910mm t1.2', 1.2],
    ],
  },
  {
    name: 'ポリカ波板 (小波)', targetType: 'waveBoard', color: [0.8, 0.85, 1], extra: { waveSubType: 'sineSmall', specular: 0.5 },
    sizes: [
      ['wave.poly.small.6557.1820', 655, 12, 1820, 1500, '655×12×1820mm t0.7', 0.7],
      ['wave.poly.small.6557.2730', 655, 12, 2730, 2200, '655×12×2730mm t0.7', 0.7],
    ],
  },
  {
    name: 'ポリカ波板 (大波)', targetType: 'waveBoard', color: [0.8, 0.85, 1], extra: { waveSubType: 'sineLarge', specular: 0.5 },
    sizes: [
      ['wave.poly.large.6557.1820', 655, 20, 1820, 1800, '655×20×1820mm t0.7', 0.7],
    ],
  },
  {
    name: 'ガルバ波板 (小波)', targetType: 'waveBoard', color: [0.78, 0.78, 0.78], extra: { waveSubType: 'sineSmall', specular: 0.6 },
    sizes: [
      ['wave.galva.small.6557.1820', 655, 12, 1820, 1400, '655×12×1820mm t0.3', 0.3],
    ],
  },
  {
    name: 'ガルバ波板 (大波)', targetType: 'waveBoard', color: [0.78, 0.78, 0.78], extra: { waveSubType: 'sineLarge', specular: 0.6 },
    sizes: [
      ['wave.galva.large.6557.1820', 655, 20, 1820, 1700, '655×20×1820mm t0.3', 0.3],
    ],
  },
  {
    name: 'ガルバ角波', targetType: 'waveBoard', color: [0.78, 0.78, 0.78], extra: { waveSubType: 'trapezoidal', specular: 0.6 },
    sizes: [
      ['wave.galva.kakunami.910.1820', 910, 15, 1820, 2500, '910×15×1820mm t0.3 外壁・屋根用', 0.3],
    ],
  },
  {
    name: 'トタン波板 (小波)', targetType: 'waveBoard', color: [0.78, 0.78, 0.78], extra: { waveSubType: 'sineSmall', specular: 0.5 },
    sizes: [
      ['wave.totan.small.6557.1820', 655, 12, 1820, 900, '655×12×1820mm t0.25', 0.25],
    ],
  },
  {
    name: '角目金網 (平織)', targetType: 'wireMesh', color: [0.745, 0.745, 0.745], extra: { wireMeshSubType: 'square', specular: 0.6 },
    sizes: [
      ['wireMesh.square.910.1820', 910, 2, 1820, 1800, '910×2×1820mm'],
    ],
  },
  {
    name: '菱形金網 (エキスパンド)', targetType: 'wireMesh', color: [0.745, 0.745, 0.745], extra: { wireMeshSubType: 'diamond', specular: 0.6 },
    sizes: [
      ['wireMesh.diamond.910.1820', 910, 2, 1820, 2500, '910×2×1820mm'],
    ],
  },
  {
    name: '亀甲金網', targetType: 'wireMesh', color: [0.745, 0.745, 0.745], extra: { wireMeshSubType: 'hex', specular: 0.6 },
    sizes: [
      ['wireMesh.hex.450.1000', 450, 2, 1000, 1200, '450×2×1000mm'],
      ['wireMesh.hex.910.1820', 910, 2, 1820, 2800, '910×2×1820mm'],
    ],
  },
  {
    name: 'L角 鋼', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'lAngle', steelMaterial: 'steel' },
    sizes: [
      ['steel.lAngle.steel.20', 20, 20, 1000, 1100, '20×20×1000mm t3', 3],
      ['steel.lAngle.steel.30', 30, 30, 1000, 1700, '30×30×1000mm t3', 3],
      ['steel.lAngle.steel.40', 40, 40, 1000, 2300, '40×40×1000mm t3', 3],
    ],
  },
  {
    name: 'L角 アルミ', targetType: 'steelProfile', specificGravity: 2.7, color: [0.92, 0.92, 0.93], extra: { steelShape: 'lAngle', steelMaterial: 'alumi' },
    sizes: [
      ['steel.lAngle.alumi.20', 20, 20, 1000, 280, '20×20×1000mm t2', 2],
      ['steel.lAngle.alumi.30', 30, 30, 1000, 420, '30×30×1000mm t2', 2],
    ],
  },
  {
    name: 'フラットバー 鋼', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'flatBar', steelMaterial: 'steel' },
    sizes: [
      ['steel.flatBar.steel.19', 19, 3, 1000, 580, '19×3×1000mm t3', 3],
      ['steel.flatBar.steel.32', 32, 3, 1000, 980, '32×3×1000mm t3', 3],
      ['steel.flatBar.steel.50', 50, 3, 1000, 1500, '50×3×1000mm t3', 3],
    ],
  },
  {
    name: 'フラットバー アルミ', targetType: 'steelProfile', specificGravity: 2.7, color: [0.92, 0.92, 0.93], extra: { steelShape: 'flatBar', steelMaterial: 'alumi' },
    sizes: [
      ['steel.flatBar.alumi.20', 20, 2, 1000, 150, '20×2×1000mm t2', 2],
      ['steel.flatBar.alumi.30', 30, 3, 1000, 320, '30×3×1000mm t3', 3],
    ],
  },
  {
    name: '角パイプ 鋼', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'squareTube', steelMaterial: 'steel' },
    sizes: [
      ['steel.squareTube.steel.19', 19, 19, 1000, 1100, '19×19×1000mm t1.6', 1.6],
      ['steel.squareTube.steel.25', 25, 25, 1000, 1500, '25×25×1000mm t1.6', 1.6],
    ],
  },
  {
    name: '角パイプ アルミ', targetType: 'steelProfile', specificGravity: 2.7, color: [0.92, 0.92, 0.93], extra: { steelShape: 'squareTube', steelMaterial: 'alumi' },
    sizes: [
      ['steel.squareTube.alumi.15', 15, 15, 1000, 290, '15×15×1000mm t1.5', 1.5],
      ['steel.squareTube.alumi.20', 20, 20, 1000, 480, '20×20×1000mm t2', 2],
    ],
  },
  {
    name: 'チャンネル 鋼', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'channel', steelMaterial: 'steel' },
    sizes: [
      ['steel.channel.steel.60', 60, 30, 1000, 2900, '60×30×1000mm t2.3', 2.3],
      ['steel.channel.steel.100', 100, 50, 1000, 5200, '100×50×1000mm t2.3', 2.3],
    ],
  },
];

const BASIC_US: readonly Group[] = [
  {
    name: 'SPF 1x1', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x1.8ft', 19, 19, 2438.4, 3.5, '19×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 1x2', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x2.8ft', 38, 19, 2438.4, 4.5, '38×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 1x3', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x3.8ft', 64, 19, 2438.4, 5.5, '64×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 1x4', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x4.8ft', 89, 19, 2438.4, 7, '89×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 1x6', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x6.8ft', 140, 19, 2438.4, 9, '140×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 1x8', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x8.8ft', 184, 19, 2438.4, 13, '184×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 1x10', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x10.8ft', 235, 19, 2438.4, 17, '235×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 1x12', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.1x12.8ft', 286, 19, 2438.4, 22, '286×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 2x2', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x2.8ft', 38, 38, 2438.4, 4, '38×38×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 2x3', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x3.8ft', 64, 38, 2438.4, 5, '64×38×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 2x4', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x4.8ft', 89, 38, 2438.4, 5, '89×38×2438.4mm (8 ft)'],
      ['lumber.spf.2x4.10ft', 89, 38, 3048, 7, '89×38×3048mm (10 ft)'],
      ['lumber.spf.2x4.12ft', 89, 38, 3657.6, 9, '89×38×3657.6mm (12 ft)'],
    ],
  },
  {
    name: 'SPF 2x6', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x6.8ft', 140, 38, 2438.4, 9, '140×38×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 2x8', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x8.8ft', 184, 38, 2438.4, 13, '184×38×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 2x10', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x10.8ft', 235, 38, 2438.4, 17, '235×38×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 2x12', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.2x12.8ft', 286, 38, 2438.4, 22, '286×38×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 4x4', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.4x4.8ft', 89, 89, 2438.4, 11, '89×89×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 4x6', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.4x6.8ft', 140, 89, 2438.4, 18, '140×89×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'SPF 6x6', targetType: 'lumber', specificGravity: 0.4, textureId: 1, color: [1, 1, 0.8],
    sizes: [
      ['lumber.spf.6x6.8ft', 140, 140, 2438.4, 28, '140×140×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'Cedar 1x4', targetType: 'lumber', specificGravity: 0.38, textureId: 1, color: [0.85, 0.65, 0.5],
    sizes: [
      ['lumber.cedar.1x4.8ft', 89, 19, 2438.4, 14, '89×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'Cedar 1x6', targetType: 'lumber', specificGravity: 0.38, textureId: 1, color: [0.85, 0.65, 0.5],
    sizes: [
      ['lumber.cedar.1x6.8ft', 140, 19, 2438.4, 18, '140×19×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'Cedar 2x4', targetType: 'lumber', specificGravity: 0.38, textureId: 1, color: [0.85, 0.65, 0.5],
    sizes: [
      ['lumber.cedar.2x4.8ft', 89, 38, 2438.4, 12, '89×38×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'Cedar 4x4', targetType: 'lumber', specificGravity: 0.38, textureId: 1, color: [0.85, 0.65, 0.5],
    sizes: [
      ['lumber.cedar.4x4.8ft', 89, 89, 2438.4, 28, '89×89×2438.4mm (8 ft)'],
    ],
  },
  {
    name: 'Pressure-Treated 2x4', targetType: 'lumber', specificGravity: 0.5, textureId: 1, color: [0.6, 0.7, 0.5],
    sizes: [
      ['lumber.pt.2x4.8ft', 89, 38, 2438.4, 8, '89×38×2438.4mm (8 ft) Ground contact rated - decks, fences, ground use'],
    ],
  },
  {
    name: 'Pressure-Treated 2x6', targetType: 'lumber', specificGravity: 0.5, textureId: 1, color: [0.6, 0.7, 0.5],
    sizes: [
      ['lumber.pt.2x6.8ft', 140, 38, 2438.4, 13, '140×38×2438.4mm (8 ft) Ground contact rated - decks, fences, ground use'],
    ],
  },
  {
    name: 'Pressure-Treated 4x4', targetType: 'lumber', specificGravity: 0.5, textureId: 1, color: [0.6, 0.7, 0.5],
    sizes: [
      ['lumber.pt.4x4.8ft', 89, 89, 2438.4, 16, '89×89×2438.4mm (8 ft) Ground contact rated - decks, fences, ground use'],
    ],
  },
  {
    name: 'Pressure-Treated 6x6', targetType: 'lumber', specificGravity: 0.5, textureId: 1, color: [0.6, 0.7, 0.5],
    sizes: [
      ['lumber.pt.6x6.8ft', 140, 140, 2438.4, 38, '140×140×2438.4mm (8 ft) Ground contact rated - decks, fences, ground use'],
    ],
  },
  {
    name: 'Pine Project Panel', targetType: 'board', specificGravity: 0.5, textureId: 2, color: [1, 1, 0.8],
    sizes: [
      ['board.projectpanel.pine.762x1829', 762, 19, 1828.8, 65, '762×19×1828.8mm'],
      ['board.projectpanel.pine.610x1219', 609.6, 19, 1219.2, 38, '609.6×19×1219.2mm'],
      ['board.projectpanel.pine.457x1219', 457.2, 19, 1219.2, 30, '457.2×19×1219.2mm'],
    ],
  },
  {
    name: 'Whitewood Panel', targetType: 'board', specificGravity: 0.45, textureId: 2, color: [1, 0.98, 0.85],
    sizes: [
      ['board.whitewood.610x1219', 609.6, 19, 1219.2, 28, '609.6×19×1219.2mm'],
    ],
  },
  {
    name: 'Red Oak Board', targetType: 'board', specificGravity: 0.75, textureId: 1, color: [0.85, 0.7, 0.5],
    sizes: [
      ['board.oak.1x2.4ft', 38, 19, 1219.2, 9, '38×19×1219.2mm (4 ft)'],
      ['board.oak.1x3.4ft', 64, 19, 1219.2, 13, '64×19×1219.2mm (4 ft)'],
      ['board.oak.1x4.4ft', 89, 19, 1219.2, 17, '89×19×1219.2mm (4 ft)'],
      ['board.oak.1x6.4ft', 140, 19, 1219.2, 26, '140×19×1219.2mm (4 ft)'],
    ],
  },
  {
    name: 'Hard Maple Board', targetType: 'board', specificGravity: 0.71, textureId: 1, color: [0.95, 0.85, 0.65],
    sizes: [
      ['board.maple.1x4.4ft', 89, 19, 1219.2, 22, '89×19×1219.2mm (4 ft)'],
      ['board.maple.1x6.4ft', 140, 19, 1219.2, 32, '140×19×1219.2mm (4 ft)'],
    ],
  },
  {
    name: 'Poplar Board', targetType: 'board', specificGravity: 0.45, textureId: 1, color: [0.9, 0.85, 0.6],
    sizes: [
      ['board.poplar.1x4.4ft', 89, 19, 1219.2, 11, '89×19×1219.2mm (4 ft)'],
      ['board.poplar.1x6.4ft', 140, 19, 1219.2, 17, '140×19×1219.2mm (4 ft)'],
    ],
  },
  {
    name: 'Black Walnut Board', targetType: 'board', specificGravity: 0.55, textureId: 1, color: [0.4, 0.27, 0.18],
    sizes: [
      ['board.walnut.1x4.4ft', 89, 19, 1219.2, 38, '89×19×1219.2mm (4 ft)'],
      ['board.walnut.1x6.4ft', 140, 19, 1219.2, 56, '140×19×1219.2mm (4 ft)'],
    ],
  },
  {
    name: 'Sanded Plywood', targetType: 'board', specificGravity: 0.55, textureId: 6, color: [0.95, 0.85, 0.65],
    sizes: [
      ['board.plywood.sanded.6.1219x2438', 1219.2, 6, 2438.4, 32, '1219.2×6×2438.4mm'],
      ['board.plywood.sanded.12.1219x2438', 1219.2, 12, 2438.4, 48, '1219.2×12×2438.4mm'],
      ['board.plywood.sanded.18.1219x2438', 1219.2, 18, 2438.4, 65, '1219.2×18×2438.4mm'],
    ],
  },
  {
    name: 'Birch Plywood', targetType: 'board', specificGravity: 0.65, textureId: 6, color: [0.97, 0.9, 0.7],
    sizes: [
      ['board.plywood.birch.12.1219x2438', 1219.2, 12, 2438.4, 65, '1219.2×12×2438.4mm'],
      ['board.plywood.birch.18.1219x2438', 1219.2, 18, 2438.4, 95, '1219.2×18×2438.4mm'],
    ],
  },
  {
    name: 'Baltic Birch', targetType: 'board', specificGravity: 0.68, textureId: 6, color: [0.96, 0.88, 0.7],
    sizes: [
      ['board.plywood.balticbirch.12.1524x1524', 1524, 12, 1524, 70, '1524×12×1524mm'],
      ['board.plywood.balticbirch.18.1524x1524', 1524, 18, 1524, 100, '1524×18×1524mm'],
    ],
  },
  {
    name: 'Pressure-Treated Plywood', targetType: 'board', specificGravity: 0.6, textureId: 6, color: [0.65, 0.7, 0.55],
    sizes: [
      ['board.plywood.pt.12.1219x2438', 1219.2, 12, 2438.4, 60, '1219.2×12×2438.4mm Outdoor use'],
    ],
  },
  {
    name: 'OSB', targetType: 'board', specificGravity: 0.65, textureId: 4, color: [0.85, 0.7, 0.45],
    sizes: [
      ['board.osb.12.1219x2438', 1219.2, 12, 2438.4, 25, '1219.2×12×2438.4mm'],
      ['board.osb.18.1219x2438', 1219.2, 18, 2438.4, 35, '1219.2×18×2438.4mm'],
    ],
  },
  {
    name: 'MDF', targetType: 'board', specificGravity: 0.75, textureId: 7, color: [0.7, 0.55, 0.4],
    sizes: [
      ['board.mdf.12.1219x2438', 1219.2, 12, 2438.4, 35, '1219.2×12×2438.4mm'],
      ['board.mdf.18.1219x2438', 1219.2, 18, 2438.4, 48, '1219.2×18×2438.4mm'],
    ],
  },
  {
    name: 'Hardboard', targetType: 'board', specificGravity: 0.95, textureId: 7, color: [0.65, 0.45, 0.3],
    sizes: [
      ['board.hardboard.6.1219x2438', 1219.2, 6, 2438.4, 16, '1219.2×6×2438.4mm'],
    ],
  },
  {
    name: 'Pegboard', targetType: 'board', specificGravity: 0.85, textureId: 3, color: [0.6, 0.4, 0.25],
    sizes: [
      ['board.peg.6.1219x1219', 1219.2, 6, 1219.2, 22, '1219.2×6×1219.2mm Wall storage'],
    ],
  },
  {
    name: 'Aluminum Diamond Plate', targetType: 'board', specificGravity: 2.7, textureId: 5, color: [0.72, 0.73, 0.75],
    sizes: [
      ['board.diamondplate.0_025.12x12', 304.8, 0.635, 304.8, 13, '304.8×0.635×304.8mm'],
      ['board.diamondplate.0_025.12x24', 304.8, 0.635, 609.6, 22, '304.8×0.635×609.6mm'],
      ['board.diamondplate.0_063.12x24', 304.8, 1.6, 609.6, 38, '304.8×1.6×609.6mm'],
      ['board.diamondplate.0_025.24x36', 609.6, 0.635, 914.4, 62, '609.6×0.635×914.4mm'],
      ['board.diamondplate.0_063.24x36', 609.6, 1.6, 914.4, 105, '609.6×1.6×914.4mm'],
      ['board.diamondplate.0_025.36x36', 914.4, 0.635, 914.4, 85, '914.4×0.635×914.4mm'],
    ],
  },
  {
    name: 'Pine Round Panel', targetType: 'roundBoard', specificGravity: 0.5, color: [1, 1, 0.8],
    sizes: [
      ['roundboard.pine.305.18', 304.8, 304.8, 18, 18, '304.8×304.8×18mm'],
      ['roundboard.pine.457.18', 457.2, 457.2, 18, 32, '457.2×457.2×18mm'],
      ['roundboard.pine.610.18', 609.6, 609.6, 18, 55, '609.6×609.6×18mm'],
    ],
  },
  {
    name: 'Round Panel (Generic)', targetType: 'roundBoard', specificGravity: 0.5, color: [0.85, 0.85, 0.85],
    sizes: [
      ['roundboard.generic.305.18', 304.8, 304.8, 18, 0, '304.8×304.8×18mm Generic'],
    ],
  },
  {
    name: 'Poplar Dowel', targetType: 'cylinder', specificGravity: 0.45, textureId: 1, color: [0.95, 0.85, 0.6],
    sizes: [
      ['cylinder.dowel.poplar.0064.914', 6.4, 6.4, 914.4, 2.5, '6.4×6.4×914.4mm'],
      ['cylinder.dowel.poplar.0127.914', 12.7, 12.7, 914.4, 3.5, '12.7×12.7×914.4mm'],
      ['cylinder.dowel.poplar.0190.914', 19, 19, 914.4, 5, '19×19×914.4mm'],
      ['cylinder.dowel.poplar.0254.914', 25.4, 25.4, 914.4, 7, '25.4×25.4×914.4mm'],
    ],
  },
  {
    name: 'Oak Dowel', targetType: 'cylinder', specificGravity: 0.75, textureId: 1, color: [0.85, 0.7, 0.5],
    sizes: [
      ['cylinder.dowel.oak.0190.914', 19, 19, 914.4, 8, '19×19×914.4mm'],
      ['cylinder.dowel.oak.0254.914', 25.4, 25.4, 914.4, 11, '25.4×25.4×914.4mm'],
    ],
  },
  {
    name: 'Closet Rod', targetType: 'cylinder', specificGravity: 0.5, textureId: 1, color: [1, 0.95, 0.8],
    sizes: [
      ['cylinder.closetrod.0318.1829', 32, 32, 1828.8, 14, '32×32×1828.8mm'],
      ['cylinder.closetrod.0349.2438', 35, 35, 2438.4, 19, '35×35×2438.4mm'],
    ],
  },
  {
    name: 'PVC Pipe', targetType: 'tube', specificGravity: 1.4, color: [0.95, 0.95, 0.95], extra: { tubeSubType: 'pvc', specular: 0 },
    sizes: [
      ['tube.pvc.075.10ft', 26.7, 26.7, 3048, 6, '26.7×26.7×3048mm t2.8 (10 ft)', 2.8],
      ['tube.pvc.100.10ft', 33.4, 33.4, 3048, 8, '33.4×33.4×3048mm t3.4 (10 ft)', 3.4],
      ['tube.pvc.150.10ft', 48.3, 48.3, 3048, 11, '48.3×48.3×3048mm t3.7 (10 ft)', 3.7],
      ['tube.pvc.200.10ft', 60.3, 60.3, 3048, 14, '60.3×60.3×3048mm t3.9 (10 ft)', 3.9],
    ],
  },
  {
    name: 'EMT Conduit', targetType: 'tube', specificGravity: 7.85, color: [0.85, 0.85, 0.88], extra: { tubeSubType: 'plated', specular: 0.5 },
    sizes: [
      ['tube.emt.050.10ft', 17.7, 17.7, 3048, 9, '17.7×17.7×3048mm t1.1 (10 ft) Thin-wall electrical conduit', 1.1],
      ['tube.emt.075.10ft', 23.3, 23.3, 3048, 12, '23.3×23.3×3048mm t1.3 (10 ft) Thin-wall electrical conduit', 1.3],
      ['tube.emt.100.10ft', 29.2, 29.2, 3048, 18, '29.2×29.2×3048mm t1.6 (10 ft) Thin-wall electrical conduit', 1.6],
    ],
  },
  {
    name: 'Black Steel Pipe', targetType: 'tube', specificGravity: 7.85, color: [0.15, 0.13, 0.13], extra: { tubeSubType: 'coated', specular: 0.3 },
    sizes: [
      ['tube.blackpipe.050.10ft', 21, 21, 3048, 22, '21×21×3048mm t2.7 (10 ft)', 2.7],
      ['tube.blackpipe.075.10ft', 26.7, 26.7, 3048, 28, '26.7×26.7×3048mm t2.9 (10 ft)', 2.9],
    ],
  },
  {
    name: 'Galvanized Steel Pipe', targetType: 'tube', specificGravity: 7.85, color: [0.78, 0.78, 0.78], extra: { tubeSubType: 'plated', specular: 0.5 },
    sizes: [
      ['tube.galvanized.075.10ft', 26.7, 26.7, 3048, 24, '26.7×26.7×3048mm t2.9 (10 ft)', 2.9],
    ],
  },
  {
    name: 'Copper Pipe Type M', targetType: 'tube', specificGravity: 8.96, color: [0.72, 0.45, 0.2], extra: { tubeSubType: 'copper', specular: 0.5 },
    sizes: [
      ['tube.copper.050.10ft', 15.88, 15.88, 3048, 22, '15.88×15.88×3048mm t0.711 (10 ft)', 0.711],
      ['tube.copper.075.10ft', 22.23, 22.23, 3048, 38, '22.23×22.23×3048mm t0.813 (10 ft)', 0.813],
    ],
  },
  {
    name: 'Galvanized Corrugated Roofing', targetType: 'waveBoard', color: [0.78, 0.78, 0.78], extra: { waveSubType: 'sineLarge', specular: 0.6 },
    sizes: [
      ['wave.galvanized.660x2438', 660.4, 12, 2438.4, 35, '660.4×12×2438.4mm t0.7', 0.7],
      ['wave.galvanized.660x3658', 660.4, 12, 3657.6, 50, '660.4×12×3657.6mm t0.7', 0.7],
    ],
  },
  {
    name: 'Polycarbonate Corrugated Roofing', targetType: 'waveBoard', color: [0.95, 0.95, 0.95], extra: { waveSubType: 'sineSmall', specular: 0.5 },
    sizes: [
      ['wave.polycarbonate.660x2438', 660.4, 12, 2438.4, 38, '660.4×12×2438.4mm t0.8', 0.8],
    ],
  },
  {
    name: 'R-Panel Metal Roofing', targetType: 'waveBoard', color: [0.6, 0.15, 0.15], extra: { waveSubType: 'trapezoidal', specular: 0.5 },
    sizes: [
      ['wave.rpanel.painted.914x2438', 914.4, 15, 2438.4, 48, '914.4×15×2438.4mm t0.7', 0.7],
    ],
  },
  {
    name: 'Hardware Cloth (1/4")', targetType: 'wireMesh', color: [0.78, 0.78, 0.78], extra: { wireMeshSubType: 'square', specular: 0.7 },
    sizes: [
      ['wireMesh.square.025in.914x3048', 914.4, 1, 3048, 24, '914.4×1×3048mm'],
    ],
  },
  {
    name: 'Hardware Cloth (1/2")', targetType: 'wireMesh', color: [0.78, 0.78, 0.78], extra: { wireMeshSubType: 'square', specular: 0.7 },
    sizes: [
      ['wireMesh.square.050in.914x3048', 914.4, 1, 3048, 22, '914.4×1×3048mm'],
    ],
  },
  {
    name: 'Poultry Netting', targetType: 'wireMesh', color: [0.78, 0.78, 0.78], extra: { wireMeshSubType: 'hex', specular: 0.6 },
    sizes: [
      ['wireMesh.hex.100in.914x7620', 914.4, 0.5, 7620, 28, '914.4×0.5×7620mm'],
    ],
  },
  {
    name: 'Expanded Metal Mesh', targetType: 'wireMesh', color: [0.7, 0.7, 0.7], extra: { wireMeshSubType: 'diamond', specular: 0.6 },
    sizes: [
      ['wireMesh.diamond.610x1219', 609.6, 1.5, 1219.2, 45, '609.6×1.5×1219.2mm'],
    ],
  },
  {
    name: 'Steel Angle Iron', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'lAngle', steelMaterial: 'steel' },
    sizes: [
      ['steel.lAngle.steel.19', 19, 19, 914.4, 8, '19×19×914.4mm t3.2', 3.2],
      ['steel.lAngle.steel.32', 32, 32, 914.4, 12, '32×32×914.4mm t3.2', 3.2],
      ['steel.lAngle.steel.38', 38, 38, 914.4, 15, '38×38×914.4mm t3.2', 3.2],
    ],
  },
  {
    name: 'Aluminum Angle', targetType: 'steelProfile', specificGravity: 2.7, color: [0.92, 0.92, 0.93], extra: { steelShape: 'lAngle', steelMaterial: 'alumi' },
    sizes: [
      ['steel.lAngle.alumi.19', 19, 19, 914.4, 11, '19×19×914.4mm t1.6', 1.6],
      ['steel.lAngle.alumi.32', 32, 32, 914.4, 16, '32×32×914.4mm t1.6', 1.6],
    ],
  },
  {
    name: 'Steel Flat Bar', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'flatBar', steelMaterial: 'steel' },
    sizes: [
      ['steel.flatBar.steel.19', 19, 3.2, 914.4, 7, '19×3.2×914.4mm t3.2', 3.2],
      ['steel.flatBar.steel.32', 32, 3.2, 914.4, 11, '32×3.2×914.4mm t3.2', 3.2],
    ],
  },
  {
    name: 'Aluminum Flat Bar', targetType: 'steelProfile', specificGravity: 2.7, color: [0.92, 0.92, 0.93], extra: { steelShape: 'flatBar', steelMaterial: 'alumi' },
    sizes: [
      ['steel.flatBar.alumi.19', 19, 3.2, 914.4, 8, '19×3.2×914.4mm t3.2', 3.2],
    ],
  },
  {
    name: 'Steel Square Tube', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'squareTube', steelMaterial: 'steel' },
    sizes: [
      ['steel.squareTube.steel.19', 19, 19, 914.4, 9, '19×19×914.4mm t1.6', 1.6],
      ['steel.squareTube.steel.25', 25, 25, 914.4, 12, '25×25×914.4mm t1.6', 1.6],
    ],
  },
  {
    name: 'Aluminum Square Tube', targetType: 'steelProfile', specificGravity: 2.7, color: [0.92, 0.92, 0.93], extra: { steelShape: 'squareTube', steelMaterial: 'alumi' },
    sizes: [
      ['steel.squareTube.alumi.19', 19, 19, 914.4, 7, '19×19×914.4mm t1.6', 1.6],
    ],
  },
  {
    name: 'Steel Channel', targetType: 'steelProfile', specificGravity: 7.85, color: [0.1, 0.1, 0.2], extra: { steelShape: 'channel', steelMaterial: 'steel' },
    sizes: [
      ['steel.channel.steel.76', 76, 38, 1828.8, 38, '76×38×1828.8mm t4.8', 4.8],
    ],
  },
  {
    name: 'Steel I-Beam', targetType: 'steelProfile', specificGravity: 7.85, color: [0.54, 0, 0], extra: { steelShape: 'hBeam', steelMaterial: 'steel' },
    sizes: [
      ['steel.hBeam.steel.102', 102, 102, 3048, 180, '102×102×3048mm t6.4 Structural', 6.4],
    ],
  },
];

/** id, Japanese name, English name, shape, size (mm), other fields. */
type PrinterRow = readonly [id: string, ja: string, en: string, shape: string, size: readonly [number, number, number], extra?: Partial<Standard>];

const PRINTER_PARTS: readonly PrinterRow[] = [
  ['printerParts.panel', '四角い板パーツ', 'Square Plate', 'panel', [100, 1, 100]],
  ['printerParts.square', '四角柱パーツ', 'Square Prism', 'square', [20, 20, 40]],
  ['printerParts.circle', '円柱パーツ', 'Cylinder', 'circle', [20, 20, 40]],
  ['printerParts.cone', '円錐パーツ', 'Cone', 'cone', [20, 20, 40]],
  ['printerParts.sphere', '球パーツ', 'Sphere', 'sphere', [20, 20, 20]],
  ['printerParts.frustum', '円錐台パーツ', 'Truncated Cone', 'frustum', [20, 20, 40], { extrudeTopDiameter: 10 / 1000 }],
  ['printerParts.rightTriangle', '直角三角柱パーツ', 'Right Triangular Prism', 'rightTriangle', [20, 20, 40]],
  ['printerParts.quadrantCylinder', '1/4円柱パーツ', 'Quarter Cylinder', 'quadrantCylinder', [20, 20, 40]],
  ['printerParts.roundHole', '丸い穴パーツ', 'Round Hole', 'roundHole', [22, 22, 5], { extrudeHoleDiameter: 20 / 1000 }],
  ['printerParts.hexagonalHole', '六角穴パーツ', 'Hexagonal Hole', 'hexagonalHole', [22, 22, 5], { extrudeHoleDiameter: 20 / 1000 }],
  ['printerParts.pipe', 'パイプパーツ', 'Pipe', 'pipe', [22, 22, 40], { extrudeHoleDiameter: 20 / 1000 }],
  ['printerParts.text', '文字パーツ', 'Text', 'text', [20, 20, 5], { extrudeText: 'Text' }],
];

const PRINTER_PARTS_COLOR = { r: 128 / 255, g: 222 / 255, b: 234 / 255 };

function printerParts(language: 'ja' | 'en'): Standard[] {
  return PRINTER_PARTS.map(([id, ja, en, shape, [x, y, z], extra]) => ({
    id,
    name: language === 'ja' ? ja : en,
    category: 'printerParts',
    targetType: 'extrude',
    size: { x: mm(x), y: mm(y), z: mm(z) },
    specificGravity: 0.5,
    diffuseColor: { ...PRINTER_PARTS_COLOR },
    extrudeShape: shape,
    ...extra,
  }));
}

const HISTORY_JA = [
  'v3.0: 材料の種類ごとに名前を 1 つにまとめ、同じ種類の寸法違いは同じ名前の複数の規格にしました。',
  'v3.2: 板材に縞鋼板を追加しました。',
].join('\n');

const HISTORY_EN = [
  'v3.0: one name per kind of material; the sizes of a kind are separate standards sharing that name.',
  'v3.2: added diamond (checker) plate to the boards.',
].join('\n');

/** The built-in sets in store order: basic (ja), basic (us), printer parts (ja), printer parts (us). */
export const BUILTIN_STANDARD_SETS: readonly StandardSet[] = [
  {
    id: 'preset.basic',
    name: '標準の規格',
    version: '3.2',
    editable: false,
    region: 'ja-JP',
    currency: 'JPY',
    remarks: HISTORY_JA,
    standards: expand(BASIC_JA),
  },
  {
    id: 'preset.basic.us',
    name: 'North American Standard',
    version: '3.2',
    editable: false,
    region: 'en-US',
    currency: 'USD',
    remarks: HISTORY_EN,
    standards: expand(BASIC_US),
  },
  {
    id: 'preset.printerParts',
    name: '3Dプリンタパーツ',
    version: '4.0',
    editable: false,
    region: 'ja-JP',
    standards: printerParts('ja'),
  },
  {
    id: 'preset.printerParts.us',
    name: '3D Printer Parts',
    version: '4.0',
    editable: false,
    region: 'en-US',
    standards: printerParts('en'),
  },
];

/** Fresh copies of the built-in sets (the store keeps its own). */
export function builtinStandardSets(): StandardSet[] {
  return structuredClone(BUILTIN_STANDARD_SETS) as StandardSet[];
}
