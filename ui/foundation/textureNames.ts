/** Texture ids of a part (`textureId`) by position: 0 is no texture. */
export const TEXTURE_NAMES = ['none', 'wood', 'glulam', 'veneer', 'osb', 'iron', 'plywood', 'rough'] as const;
export type TextureName = (typeof TEXTURE_NAMES)[number];
