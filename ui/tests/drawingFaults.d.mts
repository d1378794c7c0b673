export function drawingFaults(tags: string[]): string[];
