// The package ships its typings beside its build without naming them; this is the part the page uses.
declare module 'troika-three-text' {
  import type { BufferGeometry, ColorRepresentation, Material, Mesh } from 'three';

  export interface TextRenderInfo {
    blockBounds: [number, number, number, number];
    visibleBounds: [number, number, number, number];
  }

  export class Text extends Mesh<BufferGeometry, Material> {
    text: string;
    font: string | null;
    fontSize: number;
    fontWeight: number | 'normal' | 'bold';
    fontStyle: 'normal' | 'italic';
    color: ColorRepresentation;
    anchorX: number | string;
    anchorY: number | string;
    maxWidth: number;
    whiteSpace: 'normal' | 'nowrap';
    overflowWrap: 'normal' | 'break-word';
    textAlign: 'left' | 'right' | 'center' | 'justify';
    depthOffset: number;
    sdfGlyphSize: number | null;
    readonly textRenderInfo: TextRenderInfo | null;
    sync(callback?: () => void): void;
    dispose(): void;
  }
}
